/*
 * Builds the Visual Basic/VBA parser from the shared Basic-family parser and kVbDialect.
 */
#include "flow/vb2xmls.h"

namespace corvanta::flow {

Tvbsparser::Tvbsparser() : Tbasicfamilyparser(kVbDialect) {}

} // namespace corvanta::flow
