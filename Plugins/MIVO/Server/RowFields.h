// Named fields of a request row or of a reader's filter parameters: a list
// of nested alerts, each {field name (text), value}. A handler says which
// names it knows and where each value goes, then reads the list once:
// every field is visited, names compare exactly (case included), a name
// it does not know is skipped, a name that comes twice keeps the second
// value, and a field that does not come keeps the target as it was (the
// handler's default).
//
// A value of another type than the name expects leaves the alert error of
// the container (CAlertException), which the server answers as a broken
// request. Reading consumes the list.
#pragma once

#include "Alert.h"

#include <string>
#include <utility>
#include <vector>

class RowFields
{
public:
    RowFields& Int(const char* name, int& target)
    {
        m_fields.push_back({name, Type::Int, &target});
        return *this;
    }
    RowFields& Bool(const char* name, bool& target)
    {
        m_fields.push_back({name, Type::Bool, &target});
        return *this;
    }
    RowFields& Text(const char* name, std::string& target)
    {
        m_fields.push_back({name, Type::Text, &target});
        return *this;
    }
    RowFields& Nested(const char* name, CAlert& target)
    {
        m_fields.push_back({name, Type::Nested, &target});
        return *this;
    }

    // A list that names one field per entry: the values of the fields
    // named name, in order, repeats kept. A field of any other name (or
    // without one) adds *others, or nothing when others is null.
    template <class T>
    static std::vector<T> Repeated(CAlert& list, const char* name, const T* others)
    {
        std::vector<T> values;
        while (list.get_fields_count() > 0)
        {
            CAlert field;
            list >> field;
            std::string fieldName;
            if (field.get_fields_count() > 0)
                field >> fieldName;
            if (fieldName == name)
            {
                T value{};
                field >> value;
                values.push_back(value);
            }
            else if (others != nullptr)
                values.push_back(*others);
        }
        return values;
    }

    // Visits every field of the list. A field without a name (an empty
    // nested alert) is skipped like an unknown one.
    void Read(CAlert& list) const
    {
        while (list.get_fields_count() > 0)
        {
            CAlert field;
            list >> field;
            if (field.get_fields_count() == 0)
                continue;
            std::string name;
            field >> name;
            for (const Field& known : m_fields)
            {
                if (name != known.name)
                    continue;
                switch (known.type)
                {
                case Type::Int:
                    field >> *static_cast<int*>(known.target);
                    break;
                case Type::Bool:
                    field >> *static_cast<bool*>(known.target);
                    break;
                case Type::Text:
                    field >> *static_cast<std::string*>(known.target);
                    break;
                case Type::Nested:
                    field >> *static_cast<CAlert*>(known.target);
                    break;
                }
                break;
            }
        }
    }

private:
    enum class Type
    {
        Int,
        Bool,
        Text,
        Nested,
    };
    struct Field
    {
        const char* name;
        Type type;
        void* target;
    };
    std::vector<Field> m_fields;
};
