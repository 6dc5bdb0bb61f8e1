#include "dlgInput.h"

#include "EditableCombo.h"

#include "controls/ComboLists.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SqlLookupSupport.h"
#include "core/Twips.h"
#include "core/mdlReg.h"
#include "lists/LoadCmbList.h"
#include "lists/TypeLists.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

// The box's life: its controls in their design state, loading and unloading
// with a placement kept per mode, the field choice, OK and Cancel. What each
// mode shows and loads is in dlgInputModes.cpp.

namespace {

constexpr char kCaption[] = "输入框";
constexpr char kDesignPrompt[] = "请选择相应字段";
constexpr char kGroupIDKey[] = "GroupID";

// The design, in twips.
constexpr int kFormWidth = 5652;
constexpr int kFormHeight = 2412;

struct TwipsRect {
    int left, top, width, height;
};
constexpr TwipsRect kLblInput{360, 120, 5175, 615};
constexpr TwipsRect kCmbField{360, 840, 3015, 300};
constexpr TwipsRect kTxtEdit{360, 1320, 5055, 270};
constexpr TwipsRect kCmbEdit{360, 1320, 5055, 300};
constexpr TwipsRect kLstBox{0, 0, 5535, 1680};
constexpr TwipsRect kCmdOK{2400, 1920, 1215, 375};
constexpr TwipsRect kCmdCancel{3840, 1920, 1215, 375};

void PlaceTwips(QWidget& control, const TwipsRect& r) {
    control.setGeometry(core::TwipsToPixels(r.left), core::TwipsToPixels(r.top), core::TwipsToPixels(r.width),
                        core::TwipsToPixels(r.height));
}

// The modes in which choosing a field loads no values.
bool FieldChoiceLoadsValues(long mode) {
    switch (mode) {
    case 8:
    case dlgInput::kModeDeleteBill:
    case dlgInput::kModeGiftBill:
    case dlgInput::kModeFont:
    case dlgInput::kModeData:
    case dlgInput::kModeVendor:
        return false;
    default:
        return true;
    }
}

} // namespace

dlgInput::dlgInput(QWidget* parent)
    : QDialog(parent), lblInput(new QLabel(this)), cmbField(new QComboBox(this)), txtEdit(new QLineEdit(this)),
      cmbEdit(new QComboBox(this)), lstBox(new QListWidget(this)),
      cmdOK(new QPushButton(QStringLiteral("确  定"), this)),
      cmdCancel(new QPushButton(QStringLiteral("取  消"), this)) {
    setObjectName(QStringLiteral("dlgInput"));
    // A dialog border without a maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(core::TwipsToPixels(kFormWidth), core::TwipsToPixels(kFormHeight));
    lblInput->setObjectName(QStringLiteral("lblInput"));
    lblInput->setWordWrap(true);
    lblInput->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    admin::MakeEditableCombo(*cmbField);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    cmbEdit->setObjectName(QStringLiteral("cmbEdit"));
    admin::MakeEditableCombo(*cmbEdit);
    lstBox->setObjectName(QStringLiteral("lstBox"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    ApplyDesignState();

    connect(cmbField, &QComboBox::activated, this, [this] { cmbField_Click(); });
    connect(lstBox, &QListWidget::itemDoubleClicked, this, [this] { lstBox_DblClick(); });
    connect(cmdOK, &QPushButton::clicked, this, &dlgInput::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInput::cmdCancel_Click);
}

dlgInput::~dlgInput() = default;

void dlgInput::PlaceDesignControls() {
    PlaceTwips(*lblInput, kLblInput);
    PlaceTwips(*cmbField, kCmbField);
    PlaceTwips(*txtEdit, kTxtEdit);
    PlaceTwips(*cmbEdit, kCmbEdit);
    PlaceTwips(*lstBox, kLstBox);
    PlaceTwips(*cmdOK, kCmdOK);
    PlaceTwips(*cmdCancel, kCmdCancel);
}

// Every use starts from here, also when a caller lays one box out twice.
// The value combo lies on the place of the text box; a mode shows at most
// one of the two, so where a mode names neither (0, 1, 8 and the numbers
// outside the table) the text box is the one left showing.
void dlgInput::ApplyDesignState() {
    PlaceDesignControls();
    lblInput->setText(QString::fromUtf8(kDesignPrompt));
    cmbField->clear();
    cmbField->setVisible(true);
    txtEdit->clear();
    txtEdit->setEchoMode(QLineEdit::Normal);
    txtEdit->setVisible(true);
    cmbEdit->clear();
    cmbEdit->setVisible(false);
    lstBox->clear();
    lstBox->setVisible(false);
    txtEdit->raise();
}

// The moved controls of the modes that show the tick list in full height.
void dlgInput::ApplyTallLayout() {
    constexpr int kTallHeight = 9000;
    cmbField->move(0, 0);
    resize(width(), core::TwipsToPixels(kTallHeight));
    lstBox->setGeometry(0, core::TwipsToPixels(1000), lstBox->width(), core::TwipsToPixels(kTallHeight - 2200));
    const int buttonsTop = core::TwipsToPixels(kTallHeight - 1000);
    cmdOK->move(cmdOK->x(), buttonsTop);
    cmdCancel->move(cmdCancel->x(), buttonsTop);
}

QString dlgInput::PlacementSuffix() const { return objectName() + QString::number(mlngType); }

QString dlgInput::FieldPositionSetting() const {
    return objectName() + cmbField->objectName() + QString::number(mlngGridType);
}

void dlgInput::Form_Load() {
    mLoaded = true;
    setWindowTitle(QString::fromUtf8(kCaption));
    // A placement not restored leaves the designed one.
    core::PassOver([this] { mdlReg::LoadFormPosEx(*this, PlacementSuffix()); });
}

void dlgInput::done(int result) {
    if (mLoaded)
        // A placement not stored only makes the next opening use the designed one.
        core::PassOver([this] { mdlReg::SaveFormPosEx(*this, PlacementSuffix()); });
    QDialog::done(result);
}

void dlgInput::showEvent(QShowEvent* event) {
    FitPrompt();
    QDialog::showEvent(event);
}

// A prompt of more lines than its designed place (a member's card and name
// over a note, say) pushes what lies under it down, and the box grows to
// keep its designed margin under the lowest control.
void dlgInput::FitPrompt() {
    const int extra = lblInput->heightForWidth(lblInput->width()) - lblInput->height();
    if (extra <= 0)
        return;
    const int below = lblInput->geometry().bottom();
    int lowest = 0;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        if (child != lblInput && child->y() > below)
            child->move(child->x(), child->y() + extra);
        if (!child->isHidden())
            lowest = std::max(lowest, child->geometry().bottom());
    }
    lblInput->resize(lblInput->width(), lblInput->height() + extra);
    const int margin = core::TwipsToPixels(kFormHeight - kCmdOK.top - kCmdOK.height);
    resize(width(), std::max(height(), lowest + extra + margin));
}

// Esc leaves the box open: Cancel is a plain button, not the Esc key's.
void dlgInput::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void dlgInput::Init(long lType, const QVariant& strMsg, const QString& strTable) {
    mlngType = lType;
    mstrMsg = core::ValueText(strMsg);
    if (!mLoaded)
        Form_Load();
    LoadEx(lType, strMsg);
    mstrTable = strTable;
}

void dlgInput::SetGridType(long lGridType) { mlngGridType = lGridType; }

void dlgInput::SetMsg(const QVariant& strMsg) { lblInput->setText(core::ValueText(strMsg)); }

void dlgInput::RegLoadCmbField() {
    // A position that cannot be read leaves the first field chosen.
    core::PassOver([this] {
        if (cmbField->count() == 0)
            return;
        const int stored = core::IntegerOf(mdlReg::GetRegSetting(FieldPositionSetting(), 0));
        if (stored < 0 || stored >= cmbField->count())
            return;
        cmbField->setCurrentIndex(stored);
        cmbField_Click();
    });
}

long dlgInput::SelectedID() const {
    if (cmbEdit->currentIndex() < 0)
        return 0;
    return static_cast<long>(core::IntegerOf(cmbEdit->currentData()));
}

// Choosing a field offers that field's values; the group field offers the
// rows of the caller's group table. Each step is on its own.
void dlgInput::cmbField_Click() {
    if (!FieldChoiceLoadsValues(mlngType))
        return;
    const QString key = cmbField->currentText().section(QLatin1Char('|'), 0, 0);
    // Values that cannot be read leave the value box for the user to type in.
    core::PassOver([&] { mdlSystem::LoadCmbList(cmbEdit, key, true, 0); });
    if (key != QLatin1String(kGroupIDKey))
        return;
    // Groups that cannot be read leave the value box empty.
    core::PassOver([&] {
        cmbEdit->clear();
        if (mstrTable.isEmpty())
            return;
        // The table comes from the caller's definitions: only a plain table
        // name goes into the statement.
        if (!lists::IsPlainTableName(mstrTable)) {
            mdlFile::WriteErrorLog(this, QStringLiteral("cmbField_Click"), mstrTable,
                                   QStringLiteral("not a table name"));
            return;
        }
        QString positionSetting = objectName() + cmbEdit->objectName();
        mdlControl::LoadComboListBySql(cmbEdit, &core::AccountSetDb(), QStringLiteral("Select * From ") + mstrTable,
                                       QStringLiteral("Name"), positionSetting, true);
    });
}

void dlgInput::lstBox_DblClick() { cmdOK_Click(); }

void dlgInput::cmdOK_Click() {
    mRet = 1;
    if (cmbField->count() > 0)
        core::LoggedSteps(this, QStringLiteral("cmdOK_Click")).Run([this] {
            mdlReg::SaveRegSetting(FieldPositionSetting(), cmbField->currentIndex());
        });
    accept();
}

void dlgInput::cmdCancel_Click() {
    mRet = 2;
    reject();
}
