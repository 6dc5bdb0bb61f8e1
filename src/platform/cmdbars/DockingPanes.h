#pragma once

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

class QDockWidget;

// The docking panes of a main window, addressed by numeric id: a pane is
// created docked at a side, the window hands it its contents in the attach
// event, and the window finds a pane by id to close it.
namespace platform::cmdbars {

class DockingPanes : public QObject {
    Q_OBJECT
public:
    explicit DockingPanes(QMainWindow* window);

    // The icons of the panes by id.
    void SetPaneIcons(QHash<long, QIcon> icons) { mIcons = std::move(icons); }

    // Creates the pane (or answers the one with that id) and raises
    // AttachPane so the window can give it its contents.
    QDockWidget* CreatePane(long id, const QString& title, Qt::DockWidgetArea area = Qt::LeftDockWidgetArea);
    // Null when there is no pane with the id.
    QDockWidget* FindPane(long id) const;
    // Closes (hides) the pane; false when there is none.
    bool ClosePane(long id);

signals:
    void AttachPane(long id, QDockWidget* pane);

private:
    QPointer<QMainWindow> mWindow;
    QHash<long, QIcon> mIcons;
    std::map<long, QPointer<QDockWidget>> mPanes;
};

} // namespace platform::cmdbars
