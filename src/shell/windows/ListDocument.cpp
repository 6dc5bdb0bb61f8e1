/*
 * Keeps one replaceable factory in a function-local static, built on first use, so setting it
 * needs no start-up order; without a factory MakeListDocument answers null.
 */
#include "shell/windows/ListDocument.h"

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

} // namespace shell
