/*
 * Turns saved values into one line of text and back, finds the first difference between two lists,
 * and reads values straight out of a SQLite save file. Key order ties these together:
 * ParseSavedValues and ReadSaveFile sort their results, and FirstDifference relies on that order.
 * FormatSavedValues does not sort; it writes the values in the order given.
 */
#include "engine/services/SavedValues.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sc {
namespace {

bool NeedsEscape(unsigned char c) {
  // '%' starts an escape, a space ends a word and the first '=' ends the key, so a raw one inside
  // a key would be misread. Bytes from 0x80 up pass unchanged.
  return c == '%' || c == ' ' || c == '=' || c < 0x20 || c == 0x7f;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string FormatValue(const SavedValue& v) {
  if (!v.isFloat) return "i:" + std::to_string(v.intValue);
  char text[32];
  // Nine significant digits tell any two 32-bit floats apart: 0.1f is written as f:0.100000001.
  std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(v.floatValue));
  return text;
}

}  // namespace

std::string FormatSavedValues(const std::vector<SavedValue>& values) {
  std::string out;
  for (const SavedValue& v : values) {
    if (!out.empty()) out += ' ';
    for (char c : v.key) {
      if (NeedsEscape(static_cast<unsigned char>(c))) {
        // Room for '%', two hex digits and the terminator; a space becomes %20.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        out += escaped;
      } else {
        out += c;
      }
    }
    out += '=';
    out += FormatValue(v);
  }
  return out;
}

std::optional<std::vector<SavedValue>> ParseSavedValues(std::string_view text, std::string& error) {
  std::vector<SavedValue> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    // Repeated spaces give empty words, which are skipped, and empty text parses to an empty list.
    if (word.empty()) continue;
    const size_t eq = word.find('=');
    // In "a=i:5" eq is 1, the size is 5 and the ':' must sit at index 3. The size test comes first
    // so that word[eq + 2] is not read past the end.
    if (eq == std::string_view::npos || eq + 2 >= word.size() || word[eq + 2] != ':') {
      error = "not key=i:N or key=f:X: '" + std::string(word) + "'";
      return std::nullopt;
    }
    SavedValue v;
    for (size_t i = 0; i < eq; ++i) {
      if (word[i] != '%') {
        v.key += word[i];
        continue;
      }
      // Both digits must lie before the '='. A failed hi makes lo fail too, so the single test
      // below covers a short escape and either bad digit: in "a%2=i:1", i is 1 and eq is 3, so 3 <
      // 3 fails and the word is refused.
      const int hi = i + 2 < eq ? HexDigit(word[i + 1]) : -1;
      const int lo = hi >= 0 ? HexDigit(word[i + 2]) : -1;
      if (lo < 0) {
        error = "bad %XX in the key of '" + std::string(word) + "'";
        return std::nullopt;
      }
      v.key += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    std::string_view number = word.substr(eq + 3);
    const char* first = number.data();
    const char* last = first + number.size();
    bool ok = false;
    if (word[eq + 1] == 'i') {
      auto [p, ec] = std::from_chars(first, last, v.intValue);
      // The number must fill the rest of the word: "5x" stops at the x, and an int out of range
      // sets ec.
      ok = ec == std::errc() && p == last;
    } else if (word[eq + 1] == 'f') {
      v.isFloat = true;
      auto [p, ec] = std::from_chars(first, last, v.floatValue);
      ok = ec == std::errc() && p == last && std::isfinite(v.floatValue);
    }
    if (!ok) {
      error = "bad value in '" + std::string(word) + "'";
      return std::nullopt;
    }
    out.push_back(std::move(v));
  }
  std::sort(out.begin(), out.end(),
            [](const SavedValue& a, const SavedValue& b) { return a.key < b.key; });
  return out;
}

// Walks both lists like a merge, so both must be sorted by key. A key smaller than the other
// list's current one cannot appear there later: with keys A, C against A, B, equal A entries are
// passed, then B is reported as "none" on the left.
std::string FirstDifference(const std::vector<SavedValue>& a, const std::vector<SavedValue>& b) {
  size_t i = 0, j = 0;
  auto describe = [](const SavedValue* v) { return v ? FormatValue(*v) : std::string("none"); };
  while (i < a.size() || j < b.size()) {
    const SavedValue* x = i < a.size() ? &a[i] : nullptr;
    const SavedValue* y = j < b.size() ? &b[j] : nullptr;
    if (x && y && x->key == y->key) {
      if (!(*x == *y)) return x->key + ": " + describe(x) + " vs " + describe(y);
      ++i;
      ++j;
    } else if (x && (!y || x->key < y->key)) {
      return x->key + ": " + describe(x) + " vs " + describe(nullptr);
    } else {
      return y->key + ": " + describe(nullptr) + " vs " + describe(y);
    }
  }
  return {};
}

SaveFileReport ReadSaveFile(const std::filesystem::path& file) {
  SaveFileReport report;
  sqlite3* db = nullptr;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    report.error = "no file " + file.string();
    return report;
  }
  // Without SQLITE_OPEN_CREATE, a file that vanishes after the check above is not made anew.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    report.error = db ? sqlite3_errmsg(db) : "out of memory";
    // A failed open can still hand back a connection that has to be closed; closing null does
    // nothing.
    sqlite3_close_v2(db);
    return report;
  }
  report.opened = true;
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    report.integrity = text ? text : "";
  } else {
    report.integrity = std::string("cannot check: ") + sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  stmt = nullptr;
  // A file that was never written has no table yet: it holds no values.
  if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, float_value FROM kv", -1, &stmt,
                         nullptr) == SQLITE_OK) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      SavedValue v;
      auto key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      v.key = key ? key : "";
      v.isFloat = sqlite3_column_int(stmt, 1) == 1;
      // SavedValue's equality compares both number fields, so the unused one is zeroed, as
      // ParseSavedValues leaves it.
      v.intValue = v.isFloat ? 0 : sqlite3_column_int(stmt, 2);
      v.floatValue = v.isFloat ? static_cast<float>(sqlite3_column_double(stmt, 3)) : 0.f;
      report.values.push_back(std::move(v));
    }
    // Rows read before the failure stay in the report beside the error.
    if (rc != SQLITE_DONE) report.error = sqlite3_errmsg(db);
  } else if (std::string_view(sqlite3_errmsg(db)).find("no such table") == std::string_view::npos) {
    report.error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  std::sort(report.values.begin(), report.values.end(),
            [](const SavedValue& a, const SavedValue& b) { return a.key < b.key; });
  return report;
}

}  // namespace sc
