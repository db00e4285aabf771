#include "sim/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/places.h"

ClientOptions Options;

namespace {

bool StartsWith(const char* text, const char* prefix, const char** rest) {
    size_t n = strlen(prefix);
    if (strncmp(text, prefix, n) != 0) return false;
    *rest = text + n;
    return true;
}

// A whole decimal number from text up to end (or to the text's end), no sign.
bool ReadCount(const char* text, const char* end, UINT* value) {
    if (!end) end = text + strlen(text);
    if (text == end || end - text > 9) return false;
    UINT n = 0;
    for (const char* c = text; c < end; ++c) {
        if (*c < '0' || *c > '9') return false;
        n = n * 10 + static_cast<UINT>(*c - '0');
    }
    *value = n;
    return true;
}

// <ms> after start, or one of the named moments that this option allows.
bool ReadTrigger(const char* text, const char* end, bool clickAllowed, bool screenAllowed, Trigger* trigger) {
    const char* point;
    if (clickAllowed && StartsWith(text, "dbl:", &point)) {
        const char* colon = static_cast<const char*>(memchr(point, ':', end - point));
        UINT x = 0, y = 0;
        if (!colon || !ReadCount(point, colon, &x) || !ReadCount(colon + 1, end, &y) || x > 0x7FFF ||
            y > 0x7FFF)
            return false;
        trigger->when = When::DoubleClick;
        trigger->x = static_cast<int>(x);
        trigger->y = static_cast<int>(y);
        return true;
    }
    if (screenAllowed && static_cast<size_t>(end - text) == 5 && strncmp(text, "match", 5) == 0) {
        trigger->when = When::InMatch;
        return true;
    }
    if (screenAllowed && static_cast<size_t>(end - text) == 4 && strncmp(text, "pick", 4) == 0) {
        trigger->when = When::OnPickScreen;
        return true;
    }
    if (!ReadCount(text, end, &trigger->ms)) return false;
    trigger->when = When::AfterStart;
    return true;
}

bool ReadHang(const char* text, HangOption* hang) {
    const char* comma = strchr(text, ',');
    return comma && ReadTrigger(text, comma, true, false, &hang->trigger) && ReadCount(comma + 1, nullptr, &hang->ms) &&
           hang->ms > 0;
}

}  // namespace

bool ParsePlaceOptions(int argc, char** argv, char* problem, size_t size) {
    const char* v;
    for (int i = 1; i < argc; ++i) {
        if (StartsWith(argv[i], "--place-offset=", &v)) {
            char* end = nullptr;
            long offset = strtol(v, &end, 16);
            if (!*v || *end) {
                snprintf(problem, size, "300.exe: %s is not a hexadecimal offset", argv[i]);
                return false;
            }
            MovePlaces(static_cast<uint32_t>(offset));
        } else if (strcmp(argv[i], "--hide-places") == 0) {
            if (!UnderWine()) {
                snprintf(problem, size, "300.exe: --hide-places works only under Wine");
                return false;
            }
            Options.hidePlaces = true;
        }
    }
    return true;
}

bool ParseOptions(int argc, char** argv, char* problem, size_t size) {
    const char* v;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (StartsWith(a, "--trace=", &v)) Options.tracePath = v;
        else if (StartsWith(a, "--title=", &v)) Options.title = v;
        else if (strcmp(a, "--hidden") == 0) Options.hidden = true;
        else if (StartsWith(a, "--show-after=", &v)) { Options.hidden = true; Options.showAfterMs = atoi(v); }
        else if (strcmp(a, "--children") == 0) Options.children = true;
        else if (StartsWith(a, "--state=", &v)) Options.startState = v;
        else if (StartsWith(a, "--force-hero=", &v)) Options.forceHero = atoi(v);
        else if (StartsWith(a, "--load-ms=", &v)) Options.loadMs = atoi(v);
        else if (StartsWith(a, "--match-ms=", &v)) Options.matchMs = atoi(v);
        else if (StartsWith(a, "--death-ms=", &v)) Options.deathMs = atoi(v);
        else if (StartsWith(a, "--exit-after-ms=", &v)) Options.exitAfterMs = atoi(v);
        else if (StartsWith(a, "--set=", &v)) {
            const char* eq = strchr(v, '=');
            int place = eq ? IntPlaceNamed(v, eq - v) : -1;
            if (place < 0) {
                snprintf(problem, size, "300.exe: unknown place in %s", a);
                return false;
            }
            Options.settings.push_back({place, atoi(eq + 1)});
        } else if (StartsWith(a, "--hang=", &v)) {
            if (Options.hangCount == MaxHangs) {
                snprintf(problem, size, "300.exe: more than %d --hang options", MaxHangs);
                return false;
            }
            if (!ReadHang(v, &Options.hangs[Options.hangCount])) {
                snprintf(problem, size, "300.exe: %s is not --hang=<ms>,<ms> or --hang=dbl:<x>:<y>,<ms>", a);
                return false;
            }
            ++Options.hangCount;
        } else if (StartsWith(a, "--minimize=", &v)) {
            if (Options.minimize.when != When::Never) {
                snprintf(problem, size, "300.exe: --minimize is given twice");
                return false;
            }
            if (!ReadTrigger(v, v + strlen(v), false, true, &Options.minimize)) {
                snprintf(problem, size, "300.exe: %s is not --minimize=<ms>, --minimize=pick or --minimize=match", a);
                return false;
            }
        } else if (StartsWith(a, "--swap-window=", &v)) {
            if (Options.swapWindow.when != When::Never) {
                snprintf(problem, size, "300.exe: --swap-window is given twice");
                return false;
            }
            if (!ReadTrigger(v, v + strlen(v), false, true, &Options.swapWindow)) {
                snprintf(problem, size, "300.exe: %s is not --swap-window=<ms> or --swap-window=match", a);
                return false;
            }
        } else if (!StartsWith(a, "--place-offset=", &v) && strcmp(a, "--hide-places") != 0) {
            snprintf(problem, size, "300.exe: unknown option %s", a);
            return false;
        }
    }
    return true;
}
