/*
 * Keeps the single list window factory in a function-local static, and finds open list windows by
 * searching the application's widgets.
 */
#include "windows/ListDocument.h"

#include <QApplication>
#include <QWidget>

namespace shell {

namespace {

ListDocumentFactory& Factory() {
    static ListDocumentFactory factory;
    return factory;
}

} // namespace

void SetListDocumentFactory(ListDocumentFactory factory) { Factory() = std::move(factory); }
void ResetListDocumentFactory() { Factory() = nullptr; }
bool HasListDocumentFactory() { return static_cast<bool>(Factory()); }

std::unique_ptr<QWidget> MakeListDocument(long softID) {
    return Factory() ? Factory()(softID) : nullptr;
}

// Hidden widgets are searched too; the cast skips a widget that has the name but is no
// ListDocument.
void ShowRecordAgainInLists(const QString& table, long recordID) {
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("frmDocument"))
            if (auto* list = dynamic_cast<ListDocument*>(widget))
                list->ShowRecordAgain(table, recordID);
}

} // namespace shell
