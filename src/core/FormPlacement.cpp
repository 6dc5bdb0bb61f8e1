#include "FormPlacement.h"

#include "Numbers.h"
#include "Twips.h"
#include "mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/settings/RegistryStore.h"
#include "PassOver.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

namespace core {

namespace {

WindowCaptionServices& CaptionServices() {
    static WindowCaptionServices services;
    return services;
}

} // namespace

void SetWindowCaptionServices(WindowCaptionServices services) { CaptionServices() = std::move(services); }

void ResetWindowCaptionServices() { CaptionServices() = WindowCaptionServices(); }

} // namespace core

namespace mdlReg {

namespace {

// Window states as they are stored.
constexpr int kStateNormal = 0;
constexpr int kStateMinimised = 1;
constexpr int kStateMaximised = 2;

// Below this a stored size would make a window too small to grab.
constexpr int kMinimumTwips = 500;
constexpr int kRepairedTwips = 3000;

struct Placement {
    int state = kStateNormal;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The widget that moves: the MDI sub-window a document window is hosted in,
// else the window itself.
QWidget& Frame(QWidget& frm) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frm.parentWidget()))
        return *sub;
    return frm;
}

int StateOf(const QWidget& frame) {
    const Qt::WindowStates states = frame.windowState();
    if (states.testFlag(Qt::WindowMinimized))
        return kStateMinimised;
    if (states.testFlag(Qt::WindowMaximized))
        return kStateMaximised;
    return kStateNormal;
}

// A window neither moved nor shown yet has no position of its own: it reads
// (0, 0) until it is shown.
bool NeverPlaced(const QWidget& frame) {
    return frame.isWindow() && !frame.testAttribute(Qt::WA_Moved) && !frame.testAttribute(Qt::WA_WState_Created);
}

QPoint ScreenCentre(const QWidget& frame) {
    const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return frame.pos();
    const QRect area = screen->availableGeometry();
    return {area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2};
}

// Where a window stands; one never placed opens centred on its screen.
QPoint DesignedPosition(const QWidget& frame) { return NeverPlaced(frame) ? ScreenCentre(frame) : frame.pos(); }

// Centres a window on its screen as it is first shown, at the size it has
// then: a window may still change its size between loading its placement
// and showing.
class CentreWhenShown : public QObject {
public:
    static constexpr const char* kName = "qv_centreWhenShown";

    explicit CentreWhenShown(QWidget& frame) : QObject(&frame) {
        setObjectName(QLatin1String(kName));
        frame.installEventFilter(this);
    }

    static void Cancel(QWidget& frame) {
        delete frame.findChild<CentreWhenShown*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* frame = static_cast<QWidget*>(watched);
            frame->removeEventFilter(this);
            frame->move(ScreenCentre(*frame));
            deleteLater();
        }
        return false;
    }
};

Placement CurrentPlacement(QWidget& frm) {
    QWidget& frame = Frame(frm);
    // A window never sized yet has the size Qt gives any new window, not one
    // made for what it holds (a pane of a splitter would open collapsed in
    // it): it takes the size its content asks for, as showing it would.
    if (frame.isWindow() && !frame.testAttribute(Qt::WA_Resized) && frame.layout())
        frame.adjustSize();
    const QPoint position = DesignedPosition(frame);
    return {StateOf(frame), core::PixelsToTwips(position.x()), core::PixelsToTwips(position.y()),
            core::PixelsToTwips(frame.width()), core::PixelsToTwips(frame.height())};
}

// Each default of 0 stands for the window's current value.
Placement DefaultsOrCurrent(QWidget& frm, const Placement& defaults) {
    const Placement current = CurrentPlacement(frm);
    auto pick = [](int given, int now) { return given != 0 ? given : now; };
    return {pick(defaults.state, current.state), pick(defaults.left, current.left), pick(defaults.top, current.top),
            pick(defaults.width, current.width), pick(defaults.height, current.height)};
}

void Apply(QWidget& frm, const Placement& placement, bool keepPosition) {
    QWidget& frame = Frame(frm);
    if (!keepPosition) {
        const QPoint at(core::TwipsToPixels(placement.left), core::TwipsToPixels(placement.top));
        CentreWhenShown::Cancel(frame);
        // Nothing stored yet: moving now would stop the window being placed
        // when it shows, so it is centred then instead.
        if (NeverPlaced(frame) && at == DesignedPosition(frame))
            new CentreWhenShown(frame);
        else
            frame.move(at);
    }
    frame.resize(core::TwipsToPixels(placement.width), core::TwipsToPixels(placement.height));
    // A window never opens minimised.
    const int state = placement.state == kStateMinimised ? kStateNormal : placement.state;
    Qt::WindowStates states = frame.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == kStateMaximised)
        states |= Qt::WindowMaximized;
    frame.setWindowState(states);
}

void HandToCaptionServices(QWidget& frm, const QString& key, bool withFont) {
    const core::WindowCaptionServices& services = core::CaptionServices();
    if (services.setLanCtrl)
        services.setLanCtrl(frm, key, frm.windowTitle());
    if (withFont && services.loadCtrlFont)
        services.loadCtrlFont(frm);
}

QString PlacementKeyPath(const QString& windowKey) { return RegKeyPostion() + QLatin1Char('\\') + windowKey; }

using core::PassOver;

// The placement row of a window key, or null when the query fails. The key
// goes in as a parameter, so no name can change the statement.
platform::db::RecordsetPtr PlacementRow(const QString& windowKey) {
    platform::db::DbGate11* db = RegDB();
    if (!db)
        return nullptr;
    return db->OpenRsParams(QStringLiteral("Select * From RegPostion Where Name = ?"), {windowKey});
}

void ReadNumber(platform::db::Recordset& rs, const char* field, int& target) {
    // A field that cannot be read keeps the window's own value for it.
    PassOver([&] { target = core::IntegerOf(rs.Value(QString::fromLatin1(field))); });
}

void WritePlacement(platform::db::Recordset& rs, const Placement& placement) {
    // A field that cannot be stored comes back as the window's designed one next time.
    PassOver([&] { rs.SetValue(QStringLiteral("Left"), placement.left); });
    PassOver([&] { rs.SetValue(QStringLiteral("Top"), placement.top); });
    PassOver([&] { rs.SetValue(QStringLiteral("Width"), placement.width); });
    PassOver([&] { rs.SetValue(QStringLiteral("Height"), placement.height); });
}

void LoadFormPosDB(QWidget& frm, const QString& suffix) {
    Placement placement = CurrentPlacement(frm);
    const QString windowKey = FormName(frm) + suffix;
    // A placement that cannot be read or first stored leaves the designed one;
    // placements are never worth a message or a log line.
    PassOver([&] {
        const platform::db::RecordsetPtr rs = PlacementRow(windowKey);
        if (!rs)
            return;
        if (!rs->Eof()) {
            ReadNumber(*rs, "State", placement.state);
            ReadNumber(*rs, "Left", placement.left);
            ReadNumber(*rs, "Top", placement.top);
            ReadNumber(*rs, "Width", placement.width);
            ReadNumber(*rs, "Height", placement.height);
            return;
        }
        // The first load keeps the window's designed placement; a row that
        // cannot be added is only added at the next load or save.
        PassOver([&] { rs->AddNew(); });
        PassOver([&] { rs->SetValue(QStringLiteral("Name"), windowKey); });
        PassOver([&] { rs->SetValue(QStringLiteral("State"), placement.state); });
        WritePlacement(*rs, placement);
        PassOver([&] { rs->Update(); });
    });
    if (placement.width < kMinimumTwips)
        placement.width = kRepairedTwips;
    if (placement.height < kMinimumTwips)
        placement.height = kRepairedTwips;
    Apply(frm, placement, false);
    HandToCaptionServices(frm, windowKey, true);
}

void SaveFormPosDB(QWidget& frm, const QString& suffix) {
    const Placement placement = CurrentPlacement(frm);
    const QString windowKey = FormName(frm) + suffix;
    // A placement that cannot be saved only means the window opens where it
    // did before next time.
    PassOver([&] {
        const platform::db::RecordsetPtr rs = PlacementRow(windowKey);
        if (!rs)
            return;
        PassOver([&] {
            if (rs->Eof())
                rs->AddNew();
            else
                rs->MoveFirst();
        });
        PassOver([&] { rs->SetValue(QStringLiteral("Name"), windowKey); });
        PassOver([&] { rs->SetValue(QStringLiteral("State"), placement.state); });
        if (placement.state == kStateNormal)
            WritePlacement(*rs, placement);
        PassOver([&] { rs->Update(); });
    });
}

void LoadFormPosRegistry(QWidget& frm, const QString& windowKey, const QString& captionKey, bool keepPosition,
                         const Placement& defaults) {
    Placement placement = DefaultsOrCurrent(frm, defaults);
    const QString keyPath = PlacementKeyPath(windowKey);
    if (platform::settings::RegistryStore().KeyExists(keyPath)) {
        placement.state = GetDwordValue(keyPath, QStringLiteral("State"), placement.state);
        placement.left = GetDwordValue(keyPath, QStringLiteral("Left"), placement.left);
        placement.top = GetDwordValue(keyPath, QStringLiteral("Top"), placement.top);
        placement.width = GetDwordValue(keyPath, QStringLiteral("Width"), placement.width);
        placement.height = GetDwordValue(keyPath, QStringLiteral("Height"), placement.height);
    }
    Apply(frm, placement, keepPosition);
    HandToCaptionServices(frm, captionKey, false);
}

void SaveFormPosRegistry(QWidget& frm, const QString& windowKey) {
    const Placement placement = CurrentPlacement(frm);
    const QString keyPath = PlacementKeyPath(windowKey);
    platform::settings::RegistryStore store;
    store.WriteDWord(keyPath, QStringLiteral("State"), placement.state);
    if (placement.state != kStateNormal)
        return;
    store.WriteDWord(keyPath, QStringLiteral("Left"), placement.left);
    store.WriteDWord(keyPath, QStringLiteral("Top"), placement.top);
    store.WriteDWord(keyPath, QStringLiteral("Width"), placement.width);
    store.WriteDWord(keyPath, QStringLiteral("Height"), placement.height);
}

} // namespace

QString FormName(const QWidget& frm) {
    if (!frm.objectName().isEmpty())
        return frm.objectName();
    QString name = QString::fromLatin1(frm.metaObject()->className());
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    return scope >= 0 ? name.mid(scope + 2) : name;
}

QWidget* FormOf(QWidget& control) {
    QWidget* form = &control;
    while (form->parentWidget() && !form->isWindow() && !qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        form = form->parentWidget();
    return form;
}

void LoadFormPos(QWidget& frm, bool keepPosition, int defLeft, int defTop, int defWidth, int defHeight,
                 int defState) {
    if (RegUseDB()) {
        LoadFormPosDB(frm, QString());
        return;
    }
    const QString name = FormName(frm);
    LoadFormPosRegistry(frm, name, name, keepPosition, {defState, defLeft, defTop, defWidth, defHeight});
}

void LoadFormPosEx(QWidget& frm, const QString& suffix, bool keepPosition, int defLeft, int defTop, int defWidth,
                   int defHeight, int defState) {
    if (RegUseDB()) {
        LoadFormPosDB(frm, suffix);
        return;
    }
    LoadFormPosRegistry(frm, FormName(frm) + suffix, suffix, keepPosition,
                        {defState, defLeft, defTop, defWidth, defHeight});
}

bool HasFormPos(QWidget& frm) {
    const QString windowKey = FormName(frm);
    if (!RegUseDB())
        return platform::settings::RegistryStore().KeyExists(PlacementKeyPath(windowKey));
    bool stored = false;
    // A placement table that cannot be read counts as no placement stored: the window takes its designed one.
    PassOver([&] {
        const platform::db::RecordsetPtr rs = PlacementRow(windowKey);
        stored = rs && !rs->Eof();
    });
    return stored;
}

void SaveFormPos(QWidget& frm) { SaveFormPosEx(frm, QString()); }

void SaveFormPosEx(QWidget& frm, const QString& suffix) {
    if (RegUseDB())
        SaveFormPosDB(frm, suffix);
    else
        SaveFormPosRegistry(frm, FormName(frm) + suffix);
}

void SaveCmbHistory(QWidget& frm, QComboBox& cmb) {
    QString joined;
    for (int i = 0; i < cmb.count(); ++i)
        joined += cmb.itemText(i) + QLatin1Char('\r');
    SetKeyValue(RegRoot::CurrentUser, PlacementKeyPath(FormName(frm)), cmb.objectName(), joined, true);
}

void LoadCmbHistory(QWidget& frm, QComboBox& cmb) {
    const QString stored =
        GetKeyValue(RegRoot::CurrentUser, PlacementKeyPath(FormName(frm)), cmb.objectName(), 0, true).toString();
    qsizetype start = 0;
    for (qsizetype cr = stored.indexOf(QLatin1Char('\r')); cr >= 0; cr = stored.indexOf(QLatin1Char('\r'), start)) {
        cmb.addItem(stored.mid(start, cr - start));
        start = cr + 1;
    }
}

} // namespace mdlReg
