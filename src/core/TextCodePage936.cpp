/*
 * Converts text to and from code page bytes through one ICU converter owned by each CodePage936
 * object, and builds the numeric code of a single character on top of Encode. Each conversion
 * starts from a reset converter, so no call depends on the one before. The converter is changeable
 * state, so threads must not use one object at the same time. If it cannot be opened nothing is
 * thrown: Encode and Decode return empty results and CodeOf returns kLacking.
 */
#include "TextCodePage936.h"

#include <unicode/ucnv.h>

#include <vector>

namespace core {

// ICU's converter for the code page as Windows defines it ("windows-936",
// the euro sign at 0x80 included), substituting "?" for what it lacks.
struct CodePage936::Converter {
    UConverter* handle = nullptr;

    Converter() {
        UErrorCode status = U_ZERO_ERROR;
        handle = ucnv_open("windows-936", &status);
        if (U_FAILURE(status)) {
            handle = nullptr;
            return;
        }
        ucnv_setSubstChars(handle, "?", 1, &status);
    }
    ~Converter() {
        if (handle)
            ucnv_close(handle);
    }
};

CodePage936::CodePage936() : mConverter(std::make_unique<Converter>()) {}

// The destructor is defined here because unique_ptr needs the complete Converter to delete it, and
// the header only declares that type.
CodePage936::~CodePage936() = default;

QByteArray CodePage936::Encode(const QString& text) {
    if (text.isEmpty() || !mConverter->handle)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(mConverter->handle);
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    // At most two bytes a unit, and "?" for a unit it lacks.
    std::vector<char> buffer(static_cast<size_t>(text.size()) * 2 + 1);
    const int32_t length = ucnv_fromUChars(mConverter->handle, buffer.data(), static_cast<int32_t>(buffer.size()),
                                           source, static_cast<int32_t>(text.size()), &status);
    // ICU's warnings do not count as failures. An empty result can therefore mean empty input, no
    // converter or a failed conversion.
    if (U_FAILURE(status))
        return {};
    return QByteArray(buffer.data(), length);
}

QString CodePage936::Decode(const QByteArray& bytes) {
    if (bytes.isEmpty() || !mConverter->handle)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(mConverter->handle);
    // Never more units than bytes.
    std::vector<UChar> buffer(static_cast<size_t>(bytes.size()) + 1);
    const int32_t length = ucnv_toUChars(mConverter->handle, buffer.data(), static_cast<int32_t>(buffer.size()),
                                         bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

int CodePage936::CodeOf(QChar unit) {
    if (unit.isSurrogate())
        return kLacking;
    const QByteArray bytes = Encode(QString(unit));
    // A lone "?" byte is ambiguous: for the unit "?" itself it is the real code 63, for any other
    // unit it is the substitute and means lacking.
    if (bytes.size() == 1)
        return bytes.at(0) == '?' && unit != QLatin1Char('?') ? kLacking : static_cast<unsigned char>(bytes.at(0));
    // The casts matter where char is signed, since bytes from 0x80 up would turn negative. 啊 has
    // the bytes B0 A1, so 176 * 256 + 161 gives 45217, which is 0xB0A1.
    if (bytes.size() == 2)
        return static_cast<unsigned char>(bytes.at(0)) * 256 + static_cast<unsigned char>(bytes.at(1));
    return kLacking;
}

} // namespace core
