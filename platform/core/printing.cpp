/*
 * Prints through a draw context: opening a printer wraps the host's print target in a context, and
 * the later calls find the job again by its handle. A document goes from idle to started, then to
 * finished or abandoned, and a page can end only while it is started. A handle that names no
 * printer context makes the calls fail or return 0.
 */
#include "platform/printing.h"

#include "platform/core/contexts.h"

using namespace platform;

namespace {

// Null both for an unknown handle and for a context of another kind, so callers need a single
// test.
PrintJob* Job(DrawContext printer) {
    ContextObject* context = FindContext(printer);
    return context && context->kind == ContextKind::kPrinter ? &context->print : nullptr;
}

}  // namespace

DrawContext OpenPrinter(const char* driver, const char* device, const char* port) {
    if (!driver || !device || !port || !CurrentHost()) return 0;
    std::unique_ptr<PrintTarget> target = CurrentHost()->OpenPrinter(driver, device, port);
    if (!target) return 0;
    auto context = std::make_unique<ContextObject>();
    context->kind = ContextKind::kPrinter;
    // The target moves into the context, which owns it from here on.
    context->print.target = std::move(target);
    return AddContext(std::move(context));
}

int PageHeight(DrawContext printer) {
    PrintJob* job = Job(printer);
    return job ? job->target->PageHeight() : 0;
}

int PrinterDotsPerInch(DrawContext printer) {
    PrintJob* job = Job(printer);
    return job ? job->target->DotsPerInch() : 0;
}

int SetAbortProcedure(DrawContext printer, AbortProcedure procedure) {
    PrintJob* job = Job(printer);
    if (!job) return kEscapeFailed;
    job->abort = procedure;
    return 1;
}

int StartDocument(DrawContext printer, const char* name) {
    PrintJob* job = Job(printer);
    // Nothing here sets the state back to kIdle, so one context prints one document.
    if (!job || job->state != PrintState::kIdle || !name) return kEscapeFailed;
    if (!job->target->Start(name)) return kEscapeFailed;
    job->state = PrintState::kStarted;
    return 1;
}

int EndPage(DrawContext printer) {
    PrintJob* job = Job(printer);
    if (!job || job->state != PrintState::kStarted) return kEscapeFailed;
    // An abort procedure that answers 0 cancels the document; with no procedure set the page
    // simply ends.
    if (job->abort && job->abort(printer, 0) == 0) {
        // The procedure ran the program's code: look the job up again.
        if ((job = Job(printer)) && job->state == PrintState::kStarted) {
            job->target->Abandon();
            job->state = PrintState::kAbandoned;
        }
        return kEscapeAborted;
    }
    if (!(job = Job(printer))) return kEscapeFailed;
    return job->target->EndPage() ? 1 : kEscapeFailed;
}

int EndDocument(DrawContext printer) {
    PrintJob* job = Job(printer);
    if (!job || job->state != PrintState::kStarted) return kEscapeFailed;
    // The state changes before Finish runs, so a second call fails even when Finish did.
    job->state = PrintState::kFinished;
    return job->target->Finish() ? 1 : kEscapeFailed;
}

int PrinterFailureReason(DrawContext printer) {
    PrintJob* job = Job(printer);
    return job ? job->target->FailureReason() : 0;
}
