#pragma once

struct sqlite3;

namespace orbrace {

// Whether a database's `prefs` table can hold what the preference store writes. Kept apart from
// the store because it reads SQLite's own schema rules, not the store's values.
class StoreLayout {
public:
    enum class Fit { Fits, DoesNotFit, Unread };

    // `Fits` when there is no `prefs` yet (it is made), or it is a table of exactly a text
    // primary key `key` and a `value` that keeps each value's own type and may be NULL (a NaN is
    // stored as NULL). Any other layout would refuse writes, or convert what it stores so that
    // reads come back wrong. `Unread` when the layout could not be read (another copy of the game
    // holding a lock, say): that says nothing about the file, which must not be moved aside for it.
    static Fit Check(sqlite3* db);
};

}  // namespace orbrace
