/*
 * Decides whether a database can hold the store's values unchanged, reading only its schema. Check
 * asks PrefsType what kind of object bears the name, and only for a table goes on to the columns,
 * where AffinityOf tells which conversion SQLite would apply to each.
 */
#include "platform/prefs/StoreLayout.h"

#include <cctype>
#include <string>

#include <sqlite3.h>

namespace orbrace {

namespace {

// SQLite's rule for the type a declared column type gives its values.
enum class Affinity { Text, Numeric, Integer, Real, Blob };

// The order of the tests matters because the first match wins: "FLOATING POINT" contains INT, so
// it comes out as Integer, not Real.
Affinity AffinityOf(std::string declared) {
    for (char& c : declared) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const auto has = [&](const char* part) { return declared.find(part) != std::string::npos; };
    if (has("INT")) {
        return Affinity::Integer;
    }
    if (has("CHAR") || has("CLOB") || has("TEXT")) {
        return Affinity::Text;
    }
    if (declared.empty() || has("BLOB")) {
        return Affinity::Blob;
    }
    if (has("REAL") || has("FLOA") || has("DOUB")) {
        return Affinity::Real;
    }
    return Affinity::Numeric;
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

// The kind of schema object named `prefs` ("" when there is none), or false when unread.
bool PrefsType(sqlite3* db, std::string& type) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", -1,
                           &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    // With no row, this step already gives SQLITE_DONE and `type` stays as passed in; after a row,
    // a second step must get there, so an error at either returns false.
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        type = Text(statement, 0);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

}  // namespace

StoreLayout::Fit StoreLayout::Check(sqlite3* db) {
    std::string type;
    if (!PrefsType(db, type)) {
        return Fit::Unread;
    }
    if (type.empty()) {
        return Fit::Fits;
    }
    if (type != "table") {
        return Fit::DoesNotFit;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &raw, nullptr) != SQLITE_OK) {
        return Fit::Unread;
    }
    bool key = false;
    bool value = false;
    int columns = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        ++columns;
        const Affinity affinity = AffinityOf(Text(raw, 2));
        const bool notNull = sqlite3_column_int(raw, 3) != 0;
        const int primaryKey = sqlite3_column_int(raw, 5);
        const std::string column = Text(raw, 1);
        if (column == "key") {
            key = primaryKey == 1 && (affinity == Affinity::Text || affinity == Affinity::Blob);
        } else if (column == "value") {
            // Blob affinity, which a column without a type gets, converts nothing; Real would turn
            // an int 3 into 3.0, which ReadInt reports as Invalid.
            value = primaryKey == 0 && !notNull && affinity == Affinity::Blob;
        }
    }
    sqlite3_finalize(raw);
    return columns == 2 && key && value ? Fit::Fits : Fit::DoesNotFit;
}

}  // namespace orbrace
