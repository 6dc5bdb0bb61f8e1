#pragma once

#include <QByteArrayView>

#include <cstring>

#include <string>
#include <vector>

namespace platform::excel {

// The namespace rules of XML kept beside a parser that reads names as
// written: qualified names hold at most one colon with text on both sides,
// a prefix is used only inside the element that declares it (or "xml"),
// no prefix is declared empty, the reserved prefixes and namespaces keep
// their meaning, and no two attributes of an element share a namespace and
// local name. A parser that resolves namespaces itself does all this while
// it builds "namespace + local name" for every element, which costs more
// than the parse of a large sheet; here a plain element costs a scan of its
// names for a colon.
class XmlNamespaces {
public:
    // An element opens, with Expat's attribute list (name, value, ..., null).
    // False when it breaks a rule; Close() is then not to be called for it.
    bool Open(const char* name, const char** attributes);
    // The element opened last closes: its declarations go out of scope.
    void Close() {
        if (!mScopes.empty() && mScopes.back().depth == mDepth) {
            mBindings.resize(mScopes.back().mark);
            mScopes.pop_back();
        }
        --mDepth;
    }

    // The prefixes in scope as declaration attributes (` xmlns:p="uri"`),
    // for an element that starts a document of its own with them.
    std::string Declarations() const;

    // An element whose names hold no colon and whose attributes declare
    // nothing opens: no rule can be broken, only the scope is kept.
    void OpenPlain() { ++mDepth; }

    // A name's length and its first colon (-1 when it has none), in one
    // pass: names are short, and there are two or three for every cell.
    struct Scanned {
        qsizetype size = 0;
        qsizetype colon = -1;
    };
    static Scanned Scan(const char* name) {
        Scanned scanned;
        for (; name[scanned.size]; ++scanned.size)
            if (name[scanned.size] == ':' && scanned.colon < 0)
                scanned.colon = scanned.size;
        return scanned;
    }
    // "xmlns" or "xmlns:..." (attributes that declare, not describe).
    static bool IsDeclaration(const char* name, Scanned scanned) {
        return name[0] == 'x' && (scanned.colon < 0 ? scanned.size : scanned.colon) == 5 &&
               std::memcmp(name, "xmlns", 5) == 0;
    }
    static bool IsDeclaration(const char* name) { return IsDeclaration(name, Scan(name)); }

private:
    struct Binding {
        std::string prefix;
        std::string uri;
    };
    const Binding* Find(QByteArrayView prefix) const;
    bool Declare(const char* name, const char* value);

    std::vector<Binding> mBindings;
    // The open elements that declared prefixes, with how many bindings were
    // in scope before each; the others only count in the depth.
    struct Scope {
        int depth = 0;
        size_t mark = 0;
    };
    std::vector<Scope> mScopes;
    int mDepth = 0;
};

} // namespace platform::excel
