// host/failure.h — what goes wrong, and how the game carries on.
//
// The game is written step by step with no defensive checks of its own. When a step meets
// something missing (a reference never set or destroyed, an object path that leads nowhere, a
// row that is not in its table, a resource that is not there) it throws host::Failure. The host
// calls every lifecycle routine, bound control routine and timer routine inside one guard
// (Host::guarded) that catches it, writes one failure line to the log naming the class, the
// routine and exactly what was missing, and goes on with the next call. The steps before the
// throw stay done, which is the game's rule for missing things.
//
// Tests assert the kind, never the text.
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
