#pragma once

// Installs the diagnostic report job as the diag command's report generator.
void installDiagReportService();
