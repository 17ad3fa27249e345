// Environment variables a test changes, put back as they were.
#pragma once
#include <cstdlib>
#include <string>

// The environment variable Name as it was, put back at the end.
struct TSavedVariable {
    std::string Name, Value;
    bool Was;
    explicit TSavedVariable(const char* N) : Name(N)
    {
        const char* v = getenv(N);
        Was = v != nullptr;
        Value = Was ? v : "";
    }
    ~TSavedVariable()
    {
        if (Was)
            setenv(Name.c_str(), Value.c_str(), 1);
        else
            unsetenv(Name.c_str());
    }
    TSavedVariable(const TSavedVariable&) = delete;
    TSavedVariable& operator=(const TSavedVariable&) = delete;
};

// Sets Name to Value, or takes it away for nullptr.
inline void SetVariable(const char* Name, const char* Value)
{
    if (Value != nullptr)
        setenv(Name, Value, 1);
    else
        unsetenv(Name);
}
