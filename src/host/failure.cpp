/*
 * Gives each FailureKind the fixed phrase that the Failure constructor puts before its own text,
 * as in "no row: ...".
 */
#include "host/failure.h"

namespace host {

const char* failure_kind_name(FailureKind kind) {
    switch (kind) {
    case FailureKind::UnsetReference: return "reference not set";
    case FailureKind::DestroyedObject: return "object destroyed";
    case FailureKind::MissingObject: return "no object at path";
    case FailureKind::MissingComponent: return "no component";
    case FailureKind::MissingRow: return "no row";
    case FailureKind::MissingTable: return "no table";
    case FailureKind::MissingResource: return "no resource";
    case FailureKind::RefusedPath: return "refused path";
    case FailureKind::MissingScene: return "no scene";
    case FailureKind::MissingRoutine: return "no routine";
    case FailureKind::BadValue: return "bad value";
    case FailureKind::BadData: return "bad data";
    case FailureKind::BadFormula: return "bad formula";
    }
    // Reached only by a value that matches no enumerator; without a default case, compilers that
    // check enum switches can point out a kind added later.
    return "failure";
}

}  // namespace host
