// The column type names of the SQL dialect: the names CREATE TABLE and ALTER TABLE take, and
// the declared types the engine's tables show to SQLite (from which result columns take
// their engine types again).
//
// Each engine field type has one canonical name (CHAR, CICHAR, NUMERIC, DATE, LOGICAL, MEMO,
// BINARY, IMAGE, VARCHAR, COMPACTDATE, DOUBLE, INTEGER, SHORTINT, TIME, TIMESTAMP, AUTOINC,
// RAW, CURDOUBLE, MONEY, ROWVERSION, MODTIME) and synonyms: the engine's own type names
// (CHARACTER, CISTRING, ...) and BOOLEAN, BOOL, BIT, DECIMAL, DEC, CICHARACTER, TEXT, CLOB,
// BLOB, VARBINARY, FLOAT, REAL, INT, SHORTINTEGER, SHORT, SMALLINT, DATETIME, AUTOINCREMENT.
// Names are compared without regard to case. A declared type is the canonical name followed by
// "(length)" for CHAR, CICHAR and RAW and "(length,decimals)" for NUMERIC. Pure functions;
// safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/field_descriptor.h"

namespace engine {

// The field type a type name (canonical or synonym, any letter case) stands for.
std::optional<FieldType> SqlTypeFromName(std::string_view name);

// The declared type of a field as SQLite sees it, e.g. "CHAR(20)" or "NUMERIC(10,2)".
std::string DeclaredSqlType(const FieldDescriptor& field);

// The field a declared type describes (type, length, decimals; no name), or nothing when the
// text is not a declared type of this engine.
std::optional<FieldDescriptor> FieldFromDeclaredType(std::string_view declared);

}  // namespace engine
