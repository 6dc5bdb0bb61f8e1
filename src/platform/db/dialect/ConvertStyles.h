#pragma once

namespace platform::db::dialect {

// SQL Server's CONVERT date styles as patterns for both engines: Qt's date
// format (the file engine's registered function) and PostgreSQL's to_char.
struct ConvertStyle {
    int style;
    const char* qtPattern;
    const char* pgPattern;
};

// The style's patterns; style 120 ("yyyy-MM-dd HH:mm:ss") for unknown ones.
const ConvertStyle& ConvertStyleOf(int style);
// Every known style, for writing the server function.
const ConvertStyle* ConvertStyles(int* count);

} // namespace platform::db::dialect
