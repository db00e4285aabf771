// Binding library functions by name.
#include <windows.h>

#include <gtest/gtest.h>

#include "gameio/services.h"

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
}  // namespace
