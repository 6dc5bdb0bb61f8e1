#include "XmlNamespaces.h"

#include <cstring>

namespace platform::excel {

namespace {

constexpr QByteArrayView kXmlUri("http://www.w3.org/XML/1998/namespace");
constexpr QByteArrayView kXmlnsUri("http://www.w3.org/2000/xmlns/");

// The prefix of a qualified name (empty when it has none) and whether the
// name is a qualified name at all: one colon at most, never at an end.
struct Qualified {
    QByteArrayView prefix;
    bool valid = true;
};

Qualified Split(const char* name) {
    const char* colon = std::strchr(name, ':');
    if (!colon)
        return {};
    if (colon == name || colon[1] == '\0' || std::strchr(colon + 1, ':'))
        return {{}, false};
    return {QByteArrayView(name, colon - name), true};
}

} // namespace

const XmlNamespaces::Binding* XmlNamespaces::Find(QByteArrayView prefix) const {
    for (auto it = mBindings.rbegin(); it != mBindings.rend(); ++it)
        if (QByteArrayView(it->prefix) == prefix)
            return &*it;
    return nullptr;
}

std::string XmlNamespaces::Declarations() const {
    std::string text;
    for (const Binding& binding : mBindings) {
        // A prefix declared again further in is written once, as it holds.
        if (Find(QByteArrayView(binding.prefix)) != &binding)
            continue;
        text += " xmlns:" + binding.prefix + "=\"";
        for (const char c : binding.uri) {
            switch (c) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '"': text += "&quot;"; break;
            case '\t': text += "&#9;"; break;
            case '\n': text += "&#10;"; break;
            case '\r': text += "&#13;"; break;
            default: text += c; break;
            }
        }
        text += '"';
    }
    return text;
}

bool XmlNamespaces::Declare(const char* name, const char* value) {
    const QByteArrayView uri(value);
    if (name[5] == '\0') // the default namespace: anything but the reserved ones, or none
        return uri != kXmlUri && uri != kXmlnsUri;
    const char* prefix = name + 6;
    if (*prefix == '\0' || std::strchr(prefix, ':'))
        return false;
    const QByteArrayView declared(prefix);
    if (declared == "xml")
        return uri == kXmlUri;
    if (declared == "xmlns" || uri.isEmpty() || uri == kXmlUri || uri == kXmlnsUri)
        return false;
    mBindings.push_back({std::string(prefix), std::string(value)});
    return true;
}

bool XmlNamespaces::Open(const char* name, const char** attributes) {
    const size_t mark = mBindings.size();
    const auto refuse = [&] {
        mBindings.resize(mark);
        return false;
    };
    // Declarations first: they hold for the element's own name and attributes.
    int prefixed = 0;
    for (const char** at = attributes; *at; at += 2) {
        if (IsDeclaration(*at)) {
            if (!Declare(at[0], at[1]))
                return refuse();
            continue;
        }
        const Qualified attribute = Split(*at);
        if (!attribute.valid)
            return refuse();
        if (!attribute.prefix.isEmpty())
            ++prefixed;
    }
    const Qualified element = Split(name);
    if (!element.valid || (!element.prefix.isEmpty() && element.prefix != "xml" && !Find(element.prefix)))
        return refuse();
    if (prefixed > 0) {
        // Each prefixed attribute's namespace, then no namespace and local
        // name twice (unprefixed names are unique already, as written).
        std::vector<std::pair<QByteArrayView, QByteArrayView>> seen;
        for (const char** at = attributes; *at; at += 2) {
            if (IsDeclaration(*at))
                continue;
            const Qualified attribute = Split(*at);
            if (attribute.prefix.isEmpty())
                continue;
            QByteArrayView uri = kXmlUri;
            if (attribute.prefix != "xml") {
                const Binding* binding = Find(attribute.prefix);
                if (!binding)
                    return refuse();
                uri = binding->uri;
            }
            const QByteArrayView local(*at + attribute.prefix.size() + 1);
            for (const auto& [otherUri, otherLocal] : seen)
                if (otherUri == uri && otherLocal == local)
                    return refuse();
            seen.emplace_back(uri, local);
        }
    }
    ++mDepth;
    if (mBindings.size() > mark)
        mScopes.push_back({mDepth, mark});
    return true;
}

} // namespace platform::excel
