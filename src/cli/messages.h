// SPDX-License-Identifier: MIT
// The command line's own texts in the user's language, through gettext and the catalogue
// "varnholt-calc" (po/ holds its template and translations). English is the text in the
// sources, so the C and English locales write it byte for byte; the calculation's own
// messages, captions and column keys are the window's and never pass through here.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace varnholt::cli {

// The language of the messages: `option` is --lang's value (zh or en; empty: not given).
// Without it the language follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG as GNU programs
// do: LANGUAGE's list unless the locale is C or POSIX, else the first of the others that is
// set. The catalogue is the build tree's (beside the program) or the installed one. Throws
// UsageError for an option that names no language.
void chooseLanguage(std::string_view option);

// --lang's value among the arguments (before "--"), or empty: looked up before the parse,
// so that the help's texts are made in the language.
std::string_view languageOption(int argc, const char *const *argv);

// The locale of the environment for everything but numbers (which the program reads and
// writes itself: LC_NUMERIC stays C), and the messages' language (chooseLanguage with --lang's
// value); returns the codeset of a Chinese terminal (chineseLocaleCodeset).
std::string setUpLocale(int argc, const char *const *argv);

// Whether the messages are Chinese (the catalogue was found and a zh language chosen).
bool messagesAreChinese();

// The catalogue's folder for a program that is not varnholt-calc itself (the tests).
void setMessageFolder(const std::string &folder);

// The translation of an English text (marked for xgettext by this name).
const char *tr(const char *text);

// `text` with "%s" (in order) or "%1$s", "%2$s", ... (by number) replaced by the arguments,
// "%%" by "%": the placeholders of a translated text, which may order them otherwise.
std::string fill(std::string_view text, std::initializer_list<std::string_view> arguments);

// tr(text) filled with the arguments.
std::string trf(const char *text, std::initializer_list<std::string_view> arguments);

} // namespace varnholt::cli

// Marks a text for the catalogue where it is translated later (in a table).
#define N_(text) text
