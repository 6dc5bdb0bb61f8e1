#pragma once

// Our users read Chinese: the dates, month and day names, numbers and
// calendars Qt writes by itself follow the Chinese (China) locale. Set once
// at start, before the first window.
namespace shell {

void UseChineseLocale();

} // namespace shell
