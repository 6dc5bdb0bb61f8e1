/*
 * Puts up a frameless blue window with four white texts. The constructor builds it completely,
 * labels first, then background, layout, size and position, but does not show it. The labels have
 * the window as parent, so Qt deletes them with it.
 */
#include "frmSplash.h"

#include "ProgramVersion.h"

#include "platform/ui/ActiveUi.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* WhiteLabel(QWidget* parent, const QString& name, const QString& text, qreal pointSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

// Not kept on top of other windows: the message boxes of start-up open over
// the splash (platform/ui/DialogOwner.h) and must stand above it.
frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      lblSoftCorp(WhiteLabel(this, QStringLiteral("lblSoftCorp"), QStringLiteral("企业管理软件"), 21.6, true)),
      lblTilte(WhiteLabel(this, QStringLiteral("lblTilte"), platform::ui::ApplicationTitle(), 15.6, true)),
      lblVersion(WhiteLabel(this, QStringLiteral("lblVersion"), shell::ProgramVersionText(), 9, false)),
      lblStatus(WhiteLabel(this, QStringLiteral("lblStatus"), QStringLiteral("系统正在初始化，请稍候..."), 9, false)) {
    setObjectName(QStringLiteral("frmSplash"));
    // The splash picture: a deep blue field the white texts stand on.
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x8c));
    setPalette(look);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 20);
    layout->addWidget(lblSoftCorp);
    layout->addStretch();
    layout->addWidget(lblTilte);
    layout->addWidget(lblVersion);
    layout->addStretch();
    layout->addWidget(lblStatus);
    resize(472, 285);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Needs the size set by resize above. On a 1920 by 1080 screen at 0,0 the corner lands at
        // 724,397, as (1920 - 472) / 2 and (1080 - 285) / 2 rounded down; area.x() and area.y()
        // matter when the primary screen does not begin at 0,0.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

// This class does not set WA_DeleteOnClose, so close() by itself hides the window and leaves the
// object to its owner.
void frmSplash::mouseDoubleClickEvent(QMouseEvent*) { close(); }
