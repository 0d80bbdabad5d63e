// SPDX-License-Identifier: MIT
#include "cli/messages.h"

#include "cli/outputencoding.h"

#if __has_include(<libintl.h>) && !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <libintl.h>
#define VARNHOLT_HAS_GETTEXT 1
#else
#define VARNHOLT_HAS_GETTEXT 0 // MinGW, WebAssembly: English only
#endif

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>

#if VARNHOLT_HAS_GETTEXT
#include <unistd.h>
#endif

#ifndef VARNHOLT_LOCALEDIR
#define VARNHOLT_LOCALEDIR "/usr/share/locale"
#endif

namespace varnholt::cli {

namespace {

#if VARNHOLT_HAS_GETTEXT
constexpr const char *kDomain = "varnholt-calc";
#endif

bool g_chinese = false;
std::string g_folder; // set by the tests
std::string g_userLanguage; // LANGUAGE as the user set it
std::string g_ownLanguage; // LANGUAGE as this program set it ("" when it did not)

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Whether a language list ("zh_CN.UTF-8:en", "en_GB") is Chinese: its first entry that is
// Chinese or English decides (English needs no catalogue), as gettext takes the first entry
// that has one.
bool listIsChinese(const std::string &list)
{
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(':', begin), list.size());
        const std::string entry = list.substr(begin, end - begin);
        if (entry == "zh" || entry.rfind("zh_CN", 0) == 0 || entry.rfind("zh_SG", 0) == 0
            || entry.rfind("zh.", 0) == 0)
            return true;
        if (entry == "en" || entry.rfind("en_", 0) == 0 || entry.rfind("en.", 0) == 0)
            return false;
        begin = end + 1;
    }
    return false;
}

#if VARNHOLT_HAS_GETTEXT
// The catalogue's folder: the build tree's ("locale" beside the program), else the
// installed one.
std::string catalogueFolder()
{
    if (!g_folder.empty())
        return g_folder;
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        std::string folder(path, static_cast<std::size_t>(length));
        folder = folder.substr(0, folder.rfind('/')) + "/locale";
        if (std::ifstream(folder + "/zh_CN/LC_MESSAGES/" + kDomain + ".mo"))
            return folder;
    }
    return VARNHOLT_LOCALEDIR;
}
#endif

} // namespace

void chooseLanguage(std::string_view option)
{
    // LANGUAGE as the user set it, not as a previous run in this process left it.
    const std::string language = environment("LANGUAGE");
    if (g_ownLanguage.empty() || language != g_ownLanguage)
        g_userLanguage = language;
    bool chinese = false;
    if (option == "zh" || option == "en") {
        chinese = option == "zh";
    } else {
        std::string locale;
        for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANG" })
            if (locale = environment(name); !locale.empty())
                break;
        // The C locale is English whatever LANGUAGE says, as GNU gettext has it.
        if (!locale.empty() && locale != "C" && locale != "POSIX" && locale.rfind("C.", 0) != 0)
            chinese = listIsChinese(g_userLanguage.empty() ? locale : g_userLanguage);
    }
    g_chinese = false;
#if VARNHOLT_HAS_GETTEXT
    if (chinese) {
        // gettext takes the language from LANGUAGE unless the messages' locale is C; the
        // Chinese locale need not be installed for its messages.
        const char *messages = std::setlocale(LC_MESSAGES, "");
        if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
            std::setlocale(LC_MESSAGES, "C.UTF-8");
        g_ownLanguage = "zh_CN";
        ::setenv("LANGUAGE", g_ownLanguage.c_str(), 1);
        bindtextdomain(kDomain, catalogueFolder().c_str());
        bind_textdomain_codeset(kDomain, "UTF-8");
        // Chinese only where the catalogue was found: else every text stays English.
        g_chinese = std::strcmp(dgettext(kDomain, "Commands"), "Commands") != 0;
    } else if (!g_ownLanguage.empty()) {
        g_ownLanguage.clear();
        if (g_userLanguage.empty())
            ::unsetenv("LANGUAGE");
        else
            ::setenv("LANGUAGE", g_userLanguage.c_str(), 1);
    }
#else
    (void)chinese;
#endif
}

std::string_view languageOption(int argc, const char *const *argv)
{
    std::string_view lang;
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--")
            break;
        if (a == "--lang" && k + 1 < argc)
            lang = argv[k + 1];
        else if (a.rfind("--lang=", 0) == 0)
            lang = a.substr(7);
    }
    return lang;
}

std::string setUpLocale(int argc, const char *const *argv)
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    chooseLanguage(languageOption(argc, argv));
    return chineseLocaleCodeset();
}

bool messagesAreChinese()
{
    return g_chinese;
}

void setMessageFolder(const std::string &folder)
{
    g_folder = folder;
}

const char *tr(const char *text)
{
#if VARNHOLT_HAS_GETTEXT
    if (g_chinese && *text)
        return dgettext(kDomain, text);
#endif
    return text;
}

std::string fill(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string out;
    std::size_t next = 0; // the argument of the next "%s"
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%' || k + 1 >= text.size()) {
            out += text[k];
            continue;
        }
        if (text[k + 1] == '%') {
            out += '%';
            ++k;
            continue;
        }
        std::size_t index = next;
        std::size_t end = k + 1;
        if (text[end] >= '1' && text[end] <= '9' && end + 2 < text.size() && text[end + 1] == '$'
            && text[end + 2] == 's') {
            index = static_cast<std::size_t>(text[end] - '1');
            end += 2;
        } else if (text[end] == 's') {
            ++next;
        } else {
            out += text[k];
            continue;
        }
        if (index < arguments.size())
            out += *(arguments.begin() + index);
        k = end;
    }
    return out;
}

std::string trf(const char *text, std::initializer_list<std::string_view> arguments)
{
    return fill(tr(text), arguments);
}

} // namespace varnholt::cli
