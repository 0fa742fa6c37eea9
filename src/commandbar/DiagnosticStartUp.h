#pragma once
// Start-up's diagnostic step: the vote read-out and the USB test bench,
// loaded hidden, and the six software remotes RemoteForms(0..5).
namespace quibbo {

class Program;

// Makes program.diagnostics (once; a second call keeps the windows there
// are) and returns it.
class DiagnosticForms& LoadDiagnosticForms(Program& program);

} // namespace quibbo
