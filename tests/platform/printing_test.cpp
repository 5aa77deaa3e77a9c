// The printing service on the scripted backend: the escapes in their order,
// failures as negative results, and cancelling through the abort procedure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/printing.h"
#include "platform/scripted/session.h"

using ::testing::ElementsAre;

namespace {

// Runs print jobs in a scripted session and compares the transcript they leave. Positive results
// mean success and negative ones failure. The abort procedure is a plain function, so it counts
// its calls and takes its answer through two globals, and a test that registers it sets the answer
// beforehand.
int g_abort_calls = 0;
// Nonzero lets the job go on, zero abandons it.
int g_abort_answer = 1;

int CountingAbort(DrawContext, int) {
    ++g_abort_calls;
    return g_abort_answer;
}

TEST(PrintingTest, EscapesFrameADocumentOfPages) {
    platform::ScriptedSession session("");
    g_abort_calls = 0;
    g_abort_answer = 1;
    TextMetrics metrics;
    int page = 0;
    session.Run([&] {
        const DrawContext printer = OpenPrinter("PDF", "Datei", "/tmp/x.pdf");
        metrics = CurrentTextMetrics(printer);
        page = PageHeight(printer);
        EXPECT_GT(SetAbortProcedure(printer, CountingAbort), 0);
        EXPECT_GT(StartDocument(printer, "Drucken"), 0);
        // The length counts CP1252 bytes: nine up to the second blank and one for the umlaut make
        // 10. The transcript shows the text as UTF-8.
        DrawTextAt(printer, 50, 50, "Datei: A \xDC", 10);
        EXPECT_GT(EndPage(printer), 0);
        DrawTextAt(printer, 50, 50, "x", 1);
        EXPECT_GT(EndPage(printer), 0);
        EXPECT_GT(EndDocument(printer), 0);
        DeleteContext(printer);
        return 0;
    });
    EXPECT_EQ(metrics.height + metrics.external_leading, 50);
    EXPECT_EQ(page, 3508);
    // Two pages, two calls: starting and ending the document add none.
    EXPECT_EQ(g_abort_calls, 2);
    EXPECT_THAT(session.Host().Transcript(),
                ElementsAre("print start \"Drucken\"", "print line 1 50 50 \"Datei: A Ü\"", "print newframe",
                            "print line 2 50 50 \"x\"", "print newframe", "print end"));
}

TEST(PrintingTest, AbortProcedureStoppingTheJobAbandonsIt) {
    platform::ScriptedSession session("");
    g_abort_answer = 0;
    int result = 0;
    session.Run([&] {
        const DrawContext printer = OpenPrinter("HP", "Laser", "lpt1");
        SetAbortProcedure(printer, CountingAbort);
        StartDocument(printer, "Drucken");
        // The abort procedure is asked here and answers 0. The page gets no newframe line, the
        // document is abandoned at once, and EndDocument finds none to end.
        result = EndPage(printer);
        EXPECT_LT(EndDocument(printer), 0);
        DeleteContext(printer);
        return 0;
    });
    EXPECT_EQ(result, kEscapeAborted);
    EXPECT_THAT(session.Host().Transcript(), ElementsAre("print start \"Drucken\"", "print abort"));
}

// The refused second start leaves the first document open and writes nothing. Deleting the context
// then abandons that document, which gives the one abort line, and the context no longer accepts
// escapes.
TEST(PrintingTest, EscapesOutOfOrderFailAndADroppedDocumentIsAbandoned) {
    platform::ScriptedSession session("");
    session.Run([] {
        const DrawContext printer = OpenPrinter("PDF", "Datei", "/tmp/x.pdf");
        EXPECT_LT(EndPage(printer), 0);
        EXPECT_LT(EndDocument(printer), 0);
        EXPECT_GT(StartDocument(printer, "Drucken"), 0);
        EXPECT_LT(StartDocument(printer, "Drucken"), 0);
        DeleteContext(printer);
        EXPECT_LT(EndPage(printer), 0);
        return 0;
    });
    EXPECT_THAT(session.Host().Transcript(), ElementsAre("print start \"Drucken\"", "print abort"));
}

// A null driver counts as an empty one, and the result is 0 in each case.
TEST(PrintingTest, NoPrinterWithoutDriverOrDevice) {
    platform::ScriptedSession session("");
    session.Run([] {
        EXPECT_EQ(OpenPrinter("", "Laser", "lpt1"), 0u);
        EXPECT_EQ(OpenPrinter("PDF", "", "x.pdf"), 0u);
        EXPECT_EQ(OpenPrinter(nullptr, "Laser", "lpt1"), 0u);
        return 0;
    });
}

}  // namespace
