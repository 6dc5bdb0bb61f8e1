/*
 * Runs a small dialog around one grid and records how it ended. Picker keys from the grid and from
 * the window meet in KeyPress, which chooses Pick or Cancel; both set ModalResult before they end
 * the dialog, so the opener finds it ready.
 */
#include "popBillCode.h"

#include "PickerKeys.h"

#include "platform/grid/GridControl.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr int kGridWidthTwips = 8225;
constexpr int kGridHeightTwips = 3500;
using mdlGridEx::kKeyEnter;
using mdlGridEx::kKeyEscape;
} // namespace

popBillCode::popBillCode(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , mGrid(new platform::grid::GridControl(this))
{
    setObjectName(QStringLiteral("popBillCode"));
    mGrid->setObjectName(QStringLiteral("grdPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGrid);
    setFixedSize(kGridWidthTwips / platform::grid::TwipsPerPixel, kGridHeightTwips / platform::grid::TwipsPerPixel);
    connect(mGrid, &platform::grid::GridControl::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == kKeyEnter || keyAscii == kKeyEscape) {
            KeyPress(keyAscii);
            // The key is passed by reference, so the grid gets 0 back for a key already dealt with
            // here.
            keyAscii = 0;
        }
    });
    connect(mGrid, &platform::grid::GridControl::DblClick, this, &popBillCode::Pick);
}

popBillCode::~popBillCode() = default;

platform::grid::GridControl& popBillCode::grdPage() const
{
    return *mGrid;
}

void popBillCode::KeyPress(int keyAscii)
{
    if (keyAscii == kKeyEnter)
        Pick();
    else if (keyAscii == kKeyEscape)
        Cancel();
}

void popBillCode::Pick()
{
    ModalResult = 1;
    hide();
    done(QDialog::Accepted);
}

void popBillCode::Cancel()
{
    ModalResult = 2;
    hide();
    done(QDialog::Rejected);
}

void popBillCode::keyPressEvent(QKeyEvent* event)
{
    // A result of 0 means the key is none of the picker's, and the dialog's normal handling gets
    // it.
    if (const int key = mdlGridEx::PickerKeyCode(*event))
        KeyPress(key);
    else
        QDialog::keyPressEvent(event);
}

void popBillCode::closeEvent(QCloseEvent* event)
{
    // A close that bypasses Pick and Cancel still leaves the result of a cancel.
    ModalResult = 2;
    QDialog::closeEvent(event);
}
