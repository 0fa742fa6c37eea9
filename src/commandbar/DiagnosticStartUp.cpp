#include "commandbar/DiagnosticStartUp.h"

#include "base/DiagnosticForms.h"
#include "app/Program.h"

namespace quibbo {

DiagnosticForms& LoadDiagnosticForms(Program& program)
{
    if (!program.diagnostics)
        program.diagnostics = std::make_shared<DiagnosticForms>(program.base);
    return *program.diagnostics;
}

} // namespace quibbo
