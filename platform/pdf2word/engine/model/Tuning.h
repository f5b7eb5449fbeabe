#pragma once

// Where each stage's tuning (ReadTuning, LayoutTuning, DocumentTuning, WriteTuning) is kept: one
// instance per engine, holding the defaults or a benchmark run's values (TuningFile.h). A stage's
// code reads its own through a const accessor beside its struct (readTuning() and the like).
//
// A stage declares its values once, in a table: a macro that lists its groups as
// GROUP(Type, name, VALUES, "what the group decides"), each group a macro that lists its values as
// VALUE(type, name, default, "what it decides") (a stage without groups lists its values alone).
// From the table come the stage's struct (QP_TUNING_STRUCT, QP_TUNING_VALUES_STRUCT), the names a
// tuning file gives its values and the list of them in Tuning.md (visitTuning): a value cannot be
// declared apart from its table.

namespace p2w {

template <typename Tuning>
Tuning& changeableTuning()
{
    static Tuning tuning;
    return tuning;
}

// One value of a table, as visitTuning hands it on.
struct TuningValue
{
    const char* group;     // "" for a stage without groups
    const char* groupWhat; // what the group decides
    const char* name;
    const char* type;      // int, float or double
    const char* byDefault; // as the table writes it
    const char* what;      // what it decides
};

} // namespace p2w

#define QP_TUNING_MEMBER(type, name, value, what) type name = value;
#define QP_TUNING_GROUP_MEMBER(Type, name, VALUES, what) \
    struct Type                                          \
    {                                                    \
        VALUES(QP_TUNING_MEMBER)                         \
    } name;
#define QP_TUNING_VISIT(type, name, value, what) \
    visit(::p2w::TuningValue{group, groupWhat, #name, #type, #value, what}, values.name);
#define QP_TUNING_GROUP_VISIT(Type, name, VALUES, what) \
    {                                                   \
        const char* group = #name;                      \
        const char* groupWhat = what;                   \
        auto& values = tuning.name;                     \
        VALUES(QP_TUNING_VISIT)                         \
    }

// The struct of a stage whose table lists groups, and visitTuning(tuning, visit), which calls
// visit(TuningValue, value) for each of its values in the table's order.
#define QP_TUNING_STRUCT(Stage, TABLE)             \
    struct Stage                                   \
    {                                              \
        TABLE(QP_TUNING_GROUP_MEMBER)              \
    };                                             \
    template <typename Visit>                      \
    void visitTuning(Stage& tuning, Visit&& visit) \
    {                                              \
        TABLE(QP_TUNING_GROUP_VISIT)               \
    }

// The same for a stage whose table lists its values alone.
#define QP_TUNING_VALUES_STRUCT(Stage, TABLE)      \
    struct Stage                                   \
    {                                              \
        TABLE(QP_TUNING_MEMBER)                    \
    };                                             \
    template <typename Visit>                      \
    void visitTuning(Stage& values, Visit&& visit) \
    {                                              \
        const char* group = "";                    \
        const char* groupWhat = "";                \
        TABLE(QP_TUNING_VISIT)                     \
    }
