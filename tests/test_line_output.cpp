// What varnel-line writes, and how: a console gets wide text whatever its code page, a
// pipe or a file gets UTF-8 bytes, and a folder that lost its closing quote to Windows'
// quoting rule is named with how to write it. The console is a stand-in (a real console
// cannot be driven from a test); the pipe and the quoting run varnel-line as a process,
// under Wine in the Windows build.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "LineMessages.h"
#include "RunProgram.h"
#include "TempTree.h"
#include "TextOutput.h"
#include "WideText.h"

namespace {

// A console that keeps what it is given, piece by piece; it takes only RefuseFrom pieces,
// and of the next one only the first PartOfLast units, as a write that fails half-way.
class TFakeConsole final : public TConsole {
  public:
    bool Console = true;
    std::size_t RefuseFrom = SIZE_MAX;
    std::size_t PartOfLast = 0;
    std::vector<TWideText> Pieces;

    bool Shows(std::FILE*) override { return Console; }
    std::size_t WriteWide(std::FILE*, std::basic_string_view<TWideChar> Text) override {
        if (Pieces.size() > RefuseFrom) return 0;
        if (Pieces.size() == RefuseFrom) {
            if (PartOfLast == 0) return 0;
            Text = Text.substr(0, PartOfLast);
        }
        Pieces.emplace_back(Text);
        return Text.size();
    }
    TWideText Whole() const {
        TWideText Text;
        for (const TWideText& Piece : Pieces) Text += Piece;
        return Text;
    }
};

// A scratch file standing for the stream: what reached it as bytes.
class TScratchStream {
  public:
    TScratchStream() : FFile(std::tmpfile()) {}
    ~TScratchStream() {
        if (FFile) std::fclose(FFile);
    }
    TScratchStream(const TScratchStream&) = delete;
    TScratchStream& operator=(const TScratchStream&) = delete;
    std::FILE* File() const { return FFile; }
    std::string Bytes() const {
        std::fflush(FFile);
        std::rewind(FFile);
        std::string Text;
        char Buffer[4096];
        while (const std::size_t Read = std::fread(Buffer, 1, sizeof Buffer, FFile))
            Text.append(Buffer, Read);
        return Text;
    }

  private:
    std::FILE* FFile;
};

TWideText WideOf(const std::string& Text) {
    TWideText Wide;
    EXPECT_TRUE(TextToWide(Text, Wide));
    return Wide;
}

const std::string Names = "C:\\src\\Папка;C:\\src\\源代码;\n";

TEST(LineOutput, AConsoleGetsTheWideText) {
    TScratchStream Stream;
    ASSERT_TRUE(Stream.File());
    TFakeConsole Console;
    WriteText(Stream.File(), Names, Console);
    EXPECT_EQ(Console.Whole(), WideOf(Names));
    EXPECT_EQ(Stream.Bytes(), "");
}

TEST(LineOutput, APipeOrFileGetsTheBytes) {
    TScratchStream Stream;
    ASSERT_TRUE(Stream.File());
    TFakeConsole Console;
    Console.Console = false;
    WriteText(Stream.File(), Names, Console);
    EXPECT_TRUE(Console.Pieces.empty());
    EXPECT_EQ(Stream.Bytes(), Names);
}

// A long line reaches the console whole, in pieces a console takes, no pair cut in two.
TEST(LineOutput, ALongTextGoesInPiecesThatKeepPairsWhole) {
    std::string Text(KConsolePiece - 1, 'x');
    Text += "\xF0\x9F\x93\x81";  // a pair across the first piece's end
    for (int I = 0; I < 3000; ++I) Text += "C:\\Папка\\源代码;";
    TScratchStream Stream;
    TFakeConsole Console;
    WriteText(Stream.File(), Text, Console);
    EXPECT_EQ(Console.Whole(), WideOf(Text));
    ASSERT_GT(Console.Pieces.size(), 2u);
    EXPECT_EQ(Console.Pieces.front().size(), KConsolePiece - 1);
    for (const TWideText& Piece : Console.Pieces) {
        EXPECT_LE(Piece.size(), KConsolePiece);
        EXPECT_FALSE(Piece.back() >= 0xD800 && Piece.back() < 0xDC00);
    }
    EXPECT_EQ(Stream.Bytes(), "");
}

// What the console refuses goes to the stream as bytes, so that the program's check of
// its output sees a failure there; nothing twice.
TEST(LineOutput, WhatTheConsoleRefusesGoesAsBytes) {
    std::string Text(KConsolePiece, 'a');
    Text += "Папка\n";
    TScratchStream Stream;
    TFakeConsole Console;
    Console.RefuseFrom = 1;
    WriteText(Stream.File(), Text, Console);
    EXPECT_EQ(Console.Whole(), WideOf(std::string(KConsolePiece, 'a')));
    EXPECT_EQ(Stream.Bytes(), "Папка\n");
}

// A write that fails part of the way: what the console showed is not written again, and
// only the rest goes as bytes.
TEST(LineOutput, AWriteThatFailsHalfWayWritesNothingTwice) {
    struct TCase {
        std::size_t RefuseFrom;
        std::size_t PartOfLast;
        std::size_t Shown;  // units of the text the console took
        std::string Rest;   // what goes as bytes
    };
    // 8,192 'a' (the first piece), then П а п к а ; 源 代 码 \n, one unit each.
    const std::string Text = std::string(KConsolePiece, 'a') + "Папка;源代码\n";
    const TCase Cases[] = {
        {0, 100, 100, std::string(KConsolePiece - 100, 'a') + "Папка;源代码\n"},
        {1, 3, KConsolePiece + 3, "ка;源代码\n"},
        {1, 7, KConsolePiece + 7, "代码\n"},
    };
    for (const TCase& Case : Cases) {
        TScratchStream Stream;
        TFakeConsole Console;
        Console.RefuseFrom = Case.RefuseFrom;
        Console.PartOfLast = Case.PartOfLast;
        WriteText(Stream.File(), Text, Console);
        EXPECT_EQ(Console.Whole(), WideOf(Text).substr(0, Case.Shown)) << Case.Shown;
        EXPECT_EQ(Stream.Bytes(), Case.Rest) << Case.Shown;
    }
}

// Bytes with no wide form cannot be shown as text: they go as they are. A name with an
// unpaired surrogate has its wide form and reaches the console exactly.
TEST(LineOutput, TextsWithoutAWideFormGoAsBytes) {
    TScratchStream Stream;
    TFakeConsole Console;
    WriteText(Stream.File(), "caf\xE9\n", Console);
    EXPECT_TRUE(Console.Pieces.empty());
    EXPECT_EQ(Stream.Bytes(), "caf\xE9\n");

    const std::string Lone = "s\xED\xA0\x80\n";
    WriteText(Stream.File(), Lone, Console);
    EXPECT_EQ(Console.Whole(), (TWideText{TWideChar('s'), TWideChar(0xD800), TWideChar('\n')}));
}

// A stream that is a file is no console, for the system's own check too.
TEST(LineOutput, AFileIsNoConsole) {
    TScratchStream Stream;
    ASSERT_TRUE(Stream.File());
    EXPECT_FALSE(SystemConsole().Shows(Stream.File()));
}

#ifdef _WIN32

// Text in double quotes, built by appending: GCC 12 warns falsely (-Wrestrict) about a
// literal added in front of a temporary string.
std::string Quoted(const std::string& Text) {
    std::string Result(1, '"');
    Result.append(Text).push_back('"');
    return Result;
}

// The varnel-line's standard output is a pipe: it writes UTF-8, whatever the code page.
TEST(LineOutput, APipeGetsUtf8FromTheProgram) {
    TTempTree Tree;
    Tree.Folder("p/Папка/源代码");
    std::wstring Command;
    ASSERT_TRUE(
        TextToWide(Quoted(VarnelLineProgram()) + " --list " + Quoted(Tree.Path("p")), Command));
    SECURITY_ATTRIBUTES Inherit{sizeof(Inherit), nullptr, TRUE};
    HANDLE Read = nullptr;
    HANDLE Write = nullptr;
    ASSERT_TRUE(::CreatePipe(&Read, &Write, &Inherit, 0));
    ::SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW Startup{};
    Startup.cb = sizeof(Startup);
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    Startup.hStdOutput = Write;
    Startup.hStdError = Write;
    PROCESS_INFORMATION Process{};
    const bool Started = ::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &Startup, &Process);
    ::CloseHandle(Write);
    std::string Out;
    char Buffer[4096];
    DWORD Got = 0;
    while (Started && ::ReadFile(Read, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0)
        Out.append(Buffer, Got);
    ::CloseHandle(Read);
    ASSERT_TRUE(Started);
    ::WaitForSingleObject(Process.hProcess, INFINITE);
    DWORD Code = 1;
    ::GetExitCodeProcess(Process.hProcess, &Code);
    ::CloseHandle(Process.hThread);
    ::CloseHandle(Process.hProcess);
    EXPECT_EQ(Code, 0u);
    EXPECT_EQ(Out, Tree.Path("p/Папка/源代码") + "\n" + Tree.Path("p/Папка") + "\n");
}

// The command line as a user types it, read by the program's own rules.
TProgramRun LineWithCommandLine(const std::string& Arguments) {
    return RunCommandLine(WideOf(Quoted(VarnelLineProgram()) + " " + Arguments));
}

// "C:\My Projects\" reaches the program as C:\My Projects": the message says why and how
// to write it, and both ways it gives work ("\\" before the quote is one backslash).
TEST(LineOutput, AFolderThatLostItsClosingQuoteGetsHowToWriteIt) {
    TTempTree Tree;
    Tree.Folder("My Projects/Lib");
    const std::string Folder = Tree.Path("My Projects");
    const TProgramRun Lost = LineWithCommandLine("\"" + Folder + "\\\"");
    EXPECT_EQ(Lost.Exit, 2);
    EXPECT_EQ(Lost.Out, "");
    EXPECT_EQ(Lost.Err, "varnel-line: no such folder: " + Folder +
                            "\" (a backslash before a closing quote is read as a quote: write \"" +
                            Folder + "\" or \"" + Folder + "\\\\\")\n");
    for (const std::string& Written : {"\"" + Folder + "\"", "\"" + Folder + "\\\\\""}) {
        const TProgramRun Run = LineWithCommandLine(Written);
        EXPECT_EQ(Run.Exit, 0) << Written;
        EXPECT_EQ(Run.Out, Folder + "\\Lib;\n") << Written;
    }
}

#endif

// Only a folder that ends in a quote and names no folder gets the hint, and only where
// the quoting rule applies.
TEST(LineOutput, QuoteHintOnlyForAFolderEndingInAQuote) {
    EXPECT_EQ(QuoteHint("C:\\My Projects"), "");
    EXPECT_EQ(QuoteHint(""), "");
#ifdef _WIN32
    EXPECT_EQ(QuoteHint("C:\\My Projects\""),
              " (a backslash before a closing quote is read as a quote: write \"C:\\My "
              "Projects\" or \"C:\\My Projects\\\\\")");
#else
    EXPECT_EQ(QuoteHint("/src/My Projects\""), "");
#endif
}

}  // namespace
