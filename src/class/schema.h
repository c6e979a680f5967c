// class/schema.h — the class server's tables, brought up to date by numbered migrations.
//
// Each migration is a list of statements run in one transaction together with the row that
// records its number in schema_migrations; a database is only ever at a migration's end. Both
// databases run the same statements (an auto-numbered key is the one word they spell apart).
// Several servers starting together on one PostgreSQL take turns through an advisory lock, so
// each migration runs once. A database whose newest migration is unknown to this program (a
// newer server wrote it) is refused, not changed.
#pragma once

#include "class/database.h"

namespace classroom {

// The newest migration this program knows.
int schema_version();

// Runs the migrations the database lacks; throws std::runtime_error (in Chinese) for a database
// from a newer server. Gives the version the database is at.
int migrate(Database& db);

}  // namespace classroom
