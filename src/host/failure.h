// host/failure.h — what goes wrong, and how the game carries on.
//
// When a step meets something missing or malformed (a reference never set or destroyed, an
// object path that leads nowhere, a row that is not in its table, a resource that is not there,
// a data file that cannot be read) it throws host::Failure with a kind and a text naming exactly
// what. The host runs every lifecycle routine, bound control routine and timer routine under
// one guard (guarded(), host/guard.h) that catches it, writes one failure line to the log naming
// the class, the routine and the text, and goes on with the next call; any other exception is
// caught the same way and logged as BadValue. A failure met again in the very next frame is not
// written again until it has stopped for a frame. The steps before the throw stay done.
//
// The log line is for the developer. Where the player or teacher would feel the failure (a
// table of theirs that will not load, a save that cannot be written), the code that meets it
// catches it first and tells them on screen (host/player_notice.h), then rethrows or goes on.
// Outside the frame loop (`jiedai check`, loading content) callers catch Failure themselves.
//
// text() is the whole message, "KIND: what", where what() stops at a NUL byte. Tests assert
// the kind, and the part of the text that names the place (file, line, path) where that is
// the behaviour under test; never the wording of the kind.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

enum class FailureKind {
    UnsetReference,     // a reference field that the scene never set
    DestroyedObject,    // a reference whose object has been destroyed
    MissingObject,      // a hierarchy path that finds no object
    MissingComponent,   // an object without the component asked for
    MissingRow,         // a table look-up that finds no row
    MissingTable,       // a table that is not loaded, or has no rows list
    MissingResource,    // a resource path with no file behind it
    RefusedPath,        // a resource path that is absolute or climbs out of the root
    MissingScene,       // a scene name with no scene file
    MissingRoutine,     // a routine name that a class does not have
    BadValue,           // a value of the wrong type (scene fields, automation arguments)
    BadData,            // a data file that cannot be read (CSV, JSON)
    BadFormula,         // a formula the evaluator cannot evaluate
};

const char* failure_kind_name(FailureKind kind);

class Failure : public std::runtime_error {
public:
    Failure(FailureKind kind, const std::string& what)
        : std::runtime_error(std::string(failure_kind_name(kind)) + ": " + what), kind_(kind),
          text_(std::string(failure_kind_name(kind)) + ": " + what) {}
    FailureKind kind() const { return kind_; }
    // The whole message: what() stops at a NUL byte that a hostile name may carry.
    const std::string& text() const { return text_; }

private:
    FailureKind kind_;
    std::string text_;
};

}  // namespace host
