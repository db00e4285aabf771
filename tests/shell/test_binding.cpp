// Binding library functions by name.
#include <windows.h>

#include <gtest/gtest.h>

#include "gameio/services.h"
#include "support/programs.h"

namespace {
TEST(Binding, RuntimeErrorTextIsTheSystemsOwnBytes) {
    EXPECT_EQ(RuntimeErrorText("jedata.dll", "SkinH_AttachEx"),
              "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“jedata.dll”中的输出命令“SkinH_AttachEx”\r\n");
    // GBK: the program's texts are code page 936 bytes.
    std::string text = RuntimeErrorText("a.dll", "F");
    EXPECT_EQ(text.substr(0, 2), "\xD4\xCB");  // 运
    EXPECT_NE(text.find("\xA1\xB0" "a.dll" "\xA1\xB1"), std::string::npos);  // “a.dll”
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(Binding, BindsOnceByNameOrByPath) {
    void* tick = BindByName("kernel32.dll", "GetTickCount");
    EXPECT_EQ(tick, reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount")));
    EXPECT_EQ(BindByName("kernel32.dll", "GetTickCount"), tick);

    // The path decides which file is loaded; the name is what the program
    // calls the library.
    ASSERT_EQ(GetModuleHandleA(JEDATA_DLL_PATH), nullptr);
    void* attach = BindByName("jedata.dll", "SkinH_AttachEx", JEDATA_DLL_PATH);
    HMODULE loaded = GetModuleHandleA(JEDATA_DLL_PATH);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(attach, reinterpret_cast<void*>(GetProcAddress(loaded, "SkinH_AttachEx")));
    void* detach = BindByName("jedata.dll", "SkinH_Detach", JEDATA_DLL_PATH);
    EXPECT_EQ(detach, reinterpret_cast<void*>(GetProcAddress(loaded, "SkinH_Detach")));
    // Bound once: a later call is answered from what was bound first.
    EXPECT_EQ(BindByName("jedata.dll", "SkinH_AttachEx", "Z:\\nowhere\\jedata.dll"), attach);
}

// A library that cannot be loaded or bound is a value the caller handles,
// never the box and the end of the process; and it is not remembered, so a
// later call tries again.
TEST(Binding, FailureIsAValueAndTriedAgain) {
    const std::string missing = MakeScratchDir("bind-missing") + "\\jedata.dll";
    const struct {
        const char* name;
        std::string path;
        const char* function;
        uint32_t error;  // 0: any code but 0
    } cases[] = {
        {"no file at the path", missing, "SkinH_AttachEx", 0},
        {"a library without the function", std::string(STAND_INS_DIR) + "/broken/jedata.dll", "SkinH_AttachEx",
         ERROR_PROC_NOT_FOUND},
        {"a system library without the function", "kernel32.dll", "NoSuchFunction", ERROR_PROC_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t error = 12345;
        EXPECT_EQ(TryBindByName(std::string("failing-") + c.name, c.function, c.path, error), nullptr);
        if (c.error) EXPECT_EQ(error, c.error);
        else EXPECT_NE(error, 0u);
    }
    ASSERT_TRUE(CopyFileA(JEDATA_DLL_PATH, missing.c_str(), FALSE));
    uint32_t error = 12345;
    void* attach = TryBindByName("failing-no file at the path", "SkinH_AttachEx", missing, error);
    EXPECT_NE(attach, nullptr) << "the failure was remembered";
    EXPECT_EQ(error, 0u);
}
}  // namespace
