/*
 * Makes the diagnostic windows for the base link on the first call and hands back that same set on
 * every later call.
 */
#include "commandbar/DiagnosticStartUp.h"

#include "base/DiagnosticForms.h"

namespace quibbo {

DiagnosticForms& LoadDiagnosticForms(std::shared_ptr<DiagnosticForms>& diagnostics, BaseSystem& base)
{
    if (!diagnostics)
        diagnostics = std::make_shared<DiagnosticForms>(base);
    return *diagnostics;
}

} // namespace quibbo
