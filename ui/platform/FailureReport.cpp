/*
 * Runs a callback and turns whatever it throws into a false result, with a message box unless the
 * user cancelled.
 */
#include "ui/platform/FailureReport.h"

#include "ui/platform/MessageBox.h"

#include "file/LockWait.h"

#include <QCoreApplication>

#include <exception>
#include <new>

bool RunReportingFailure(QWidget* owner, const QString& failureText, const std::function<void()>& work)
{
    QString reason;
    try {
        work();
        return true;
    } catch (const LockWaitCancelled&) {
        // Must precede std::exception, its base class, or what() would replace the translated
        // text.
        return false;  // the user's own choice: nothing to report
    } catch (const std::bad_alloc&) {
        reason = QCoreApplication::translate("FailureReport", "There is not enough memory.");
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QCoreApplication::translate("FailureReport", "An unexpected error occurred.");
    }
    // Shown once the handlers have ended; the reason is a copy that outlives the exception.
    ShowMessageBox(owner, failureText + QStringLiteral("\n\n") + reason,
                   QCoreApplication::translate("FailureReport", "Error"), MessageBoxType::ErrorOk);
    return false;
}
