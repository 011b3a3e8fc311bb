// Byte-exact, case-sensitive operations on NUL-terminated 8-bit strings in
// buffers the caller owns and sizes. None allocates.
#pragma once
#include <cstdint>

char* CopyText(char* destination, const char* source);
char* AppendText(char* destination, const char* source);
int32_t TextLength(const char* text);
bool TextEqual(const char* a, const char* b);
char* TextFind(char* text, const char* pattern);
const char* TextFind(const char* text, const char* pattern);
bool ReplaceFirst(char* text, const char* pattern, const char* replacement);
void ReplaceAll(char* text, const char* pattern, const char* replacement);
bool CutAtLast(char* text, const char* pattern);
void FormatDecimal(char* destination, int32_t value);
