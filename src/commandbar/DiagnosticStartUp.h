#pragma once
// Start-up's diagnostic step: the vote read-out and the USB test bench,
// loaded hidden, and the six software remotes RemoteForms(0..5).
#include <memory>

namespace quibbo {

class BaseSystem;
class DiagnosticForms;

// Makes `diagnostics` for the base link (once; a second call keeps the
// windows there are) and returns it.
DiagnosticForms& LoadDiagnosticForms(std::shared_ptr<DiagnosticForms>& diagnostics, BaseSystem& base);

} // namespace quibbo
