#pragma once

// The tables of an inventory database, as the export creates them and the
// import reads them.

// Rows keep the list order by rowid, as ids may repeat in a file the
// loader accepts. A parent is the last row listed with its id, as in a
// .dat file; the view finds it the same way, through the id indexes. Those
// are unique, so that the REFERENCES can be enforced, unless ids repeat.
inline constexpr const char* kSqliteSchema = R"(
CREATE TABLE counters (
    next_brand_id INTEGER NOT NULL,
    next_model_id INTEGER NOT NULL,
    next_car_id INTEGER NOT NULL
) STRICT;
CREATE TABLE brands (
    id INTEGER NOT NULL,
    name TEXT NOT NULL
) STRICT;
CREATE TABLE models (
    id INTEGER NOT NULL,
    brand_id INTEGER NOT NULL REFERENCES brands (id),
    name TEXT NOT NULL,
    door_count INTEGER NOT NULL
) STRICT;
CREATE TABLE cars (
    id INTEGER NOT NULL,
    model_id INTEGER NOT NULL REFERENCES models (id),
    plate TEXT NOT NULL,
    year INTEGER NOT NULL
) STRICT;
CREATE VIEW car_list (id, brand, model, year, plate) AS
    SELECT cars.id, brands.name, models.name, cars.year, cars.plate
    FROM cars
    JOIN models ON models.rowid = (SELECT max(rowid) FROM models WHERE id = cars.model_id)
    JOIN brands ON brands.rowid = (SELECT max(rowid) FROM brands WHERE id = models.brand_id)
    ORDER BY cars.rowid;
)";

// The schema's tables and columns by name, as the import selects them.
inline constexpr const char* kSqliteCounterTable = "counters";
// Its columns, in the order of RecordKind.
inline constexpr const char* kSqliteCounterColumns[] = {"next_brand_id", "next_model_id", "next_car_id"};

// The table of a kind of record and its columns after the id. Models and
// cars have rows alike: the record's id, its parent's id, a text and a
// number; a brand's has its id and its name.
struct SqliteTable {
    const char* name;
    const char* parent;  // none for brands
    const char* text;
    const char* number;  // none for brands
};
// In the order of RecordKind.
inline constexpr SqliteTable kSqliteTables[] = {
    {"brands", nullptr, "name", nullptr},
    {"models", "brand_id", "name", "door_count"},
    {"cars", "model_id", "plate", "year"},
};
