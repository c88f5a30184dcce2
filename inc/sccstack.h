// Stack over the dynamic array: push extends the array, pop keeps its size.
#pragma once

#include "scc_arr.h"

template <class T>
class SCC_Stack : public SCC_Array<T> {
public:
    SCC_Stack() : m_top(0) {}
    SCC_Stack(const SCC_Stack& src) : SCC_Array<T>(src), m_top(src.m_top) {}
    SCC_Stack& operator=(const SCC_Stack& src)
    {
        SCC_Array<T>::operator=(src);
        m_top = src.m_top;
        return *this;
    }

    void Push(const T& value)
    {
        (*this)[m_top] = value;
        ++m_top;
    }
    // The element last pushed; an empty stack is a failed check and gives T().
    T Pop()
    {
        if (!SSM_Check(m_top != 0, "", "scc/sccstack", 56)) return T();
        --m_top;
        return (*this)[m_top];
    }
    T& Top() { return (*this)[m_top - 1]; }
    int GetTop() const { return m_top; }
    int IsEmpty() const override { return m_top == 0; }
    int IsValid() override
    {
        if (!SCC_Array<T>::IsValid()) return 0;
        return SSM_Check(0 <= m_top && m_top <= this->GetUpperBound() && this->GetLowerBound() == 0, "",
                         "scc/sccstack", 72);
    }

protected:
    int m_top;  // number of elements pushed
};
