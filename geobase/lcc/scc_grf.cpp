// The graph: building and taking apart by caller pointer, incidence lists
// threaded through the edges, and the breadth-first searches over the front.
#include "scc_grf.h"

// A null e, or an edge that does not end at this node, starts the list from its first edge; the
// null after the last edge ends a walk.
SCC_GrfEdge* SCC_GrfNode::GetNext(SCC_GrfEdge* e) const
{
    if (!e || !e->EndsAt(this))
        return m_first;
    return e->NextAt(this);
}

SCC_GrfEdge* SCC_GrfNode::GetNextInCircle(SCC_GrfEdge* e) const
{
    SCC_GrfEdge* next = GetNext(e);
    return next ? next : m_first;
}

SCC_GrfEdge* SCC_GrfNode::GetLast() const
{
    SCC_GrfEdge* e = m_first;
    while (e && e->NextAt(this))
        e = e->NextAt(this);
    return e;
}

int SCC_GrfNode::GetAdjacentNumber() const
{
    int n = 0;
    for (SCC_GrfEdge* e = m_first; e; e = e->NextAt(this))
        ++n;
    return n;
}

// Start with *edge null. The end of the list clears both outputs, so a further call with the same
// variables begins the list again.
int SCC_GrfNode::GetNextAdjacent(SCC_GrfEdge** edge, SCC_GrfNode** node) const
{
    *edge = GetNext(*edge);
    if (!*edge) {
        *node = nullptr;
        return 0;
    }
    *node = (*edge)->GetAnotherNode(this);
    return 1;
}

int SCC_GrfNode::Exclude(SCC_GrfEdge* e)
{
    SCC_GrfEdge* prev = nullptr;
    for (SCC_GrfEdge* x = m_first; x; prev = x, x = x->NextAt(this)) {
        if (x != e)
            continue;
        SCC_GrfEdge* next = x->NextAt(this);
        if (prev)
            prev->SetNextAt(this, next);
        else
            m_first = next;
        break;
    }
    return 1;
}

void SCC_GrfNode::Append(SCC_GrfEdge* e)
{
    if (SCC_GrfEdge* last = GetLast())
        last->SetNextAt(this, e);
    else
        m_first = e;
}

SCC_Grf::SCC_Grf(const int& nodeStep, const int& edgeStep)
{
    m_nodes.Init(nodeStep > 1 ? nodeStep : 10);
    m_edges.Init(edgeStep > 1 ? edgeStep : 10);
}

SCC_Grf::~SCC_Grf()
{
    for (int i = 0; i < m_nodeCount; ++i)
        delete GetNode(i);
    for (int i = 0; i < m_edgeCount; ++i)
        delete GetEdge(i);
}

SCC_GrfNode* SCC_Grf::GetGRHNode(const void* p)
{
    for (int i = 0; i < m_nodeCount; ++i)
        if (GetNode(i)->m_node == p)
            return GetNode(i);
    return nullptr;
}

SCC_GrfEdge* SCC_Grf::GetGRHEdge(const void* p)
{
    for (int i = 0; i < m_edgeCount; ++i)
        if (GetEdge(i)->m_edge == p)
            return GetEdge(i);
    return nullptr;
}

// Does not look for an existing node with p; IncludeNode does that first. With duplicates,
// GetGRHNode finds the first in storage order.
SCC_GrfNode* SCC_Grf::AddNode(void* p)
{
    SCC_GrfNode* n = new SCC_GrfNode(p);
    if (!m_nodes.Create(n)) {
        delete n;
        return nullptr;
    }
    ++m_nodeCount;
    return n;
}

SCC_GrfNode* SCC_Grf::IncludeNode(void* p)
{
    SCC_GrfNode* n = GetGRHNode(p);
    return n ? n : AddNode(p);
}

// Stores the record in m_edges but leaves m_edgeCount for LinkEdge to raise. Between the two calls
// the array is one longer than the count.
SCC_GrfEdge* SCC_Grf::NewEdge(void* e)
{
    SCC_GrfEdge* edge = new SCC_GrfEdge(e);
    if (!m_edges.Create(edge)) {
        delete edge;
        return nullptr;
    }
    return edge;
}

// Links a new edge at the end of both ends' lists; an edge whose two ends are
// one node is a loop edge and stands once in that node's list.
void SCC_Grf::LinkEdge(SCC_GrfEdge* edge, SCC_GrfNode* n1, SCC_GrfNode* n2, double weight)
{
    edge->m_weight = weight;
    edge->m_node1 = n1;
    edge->m_node2 = n2;
    n1->Append(edge);
    // Appending a loop edge twice would make it its own successor, and GetLast would then run
    // forever.
    if (n2 != n1)
        n2->Append(edge);
    ++m_edgeCount;
}

int SCC_Grf::IncludeEdgePrivate(SCC_GrfEdge* const edge, void* const p1, void* const p2, double weight)
{
    SCC_GrfNode* n1 = IncludeNode(p1);
    SCC_GrfNode* n2 = p2 == p1 ? n1 : IncludeNode(p2);
    if (!n1 || !n2)
        return 0;
    LinkEdge(edge, n1, n2, weight);
    return 1;
}

SCC_GrfEdge* SCC_Grf::AddEdge(void* e, void* p1, void* p2, double weight)
{
    SCC_GrfEdge* edge = NewEdge(e);
    if (!edge)
        return nullptr;
    if (!IncludeEdgePrivate(edge, p1, p2, weight)) {
        // The edge was stored last and is not counted yet, so it comes off the array's end and
        // m_edgeCount stays as it is.
        m_edges.Delete(m_edges.GetCount() - 1, 1);
        delete edge;
        return nullptr;
    }
    return edge;
}

// A non-null *end1 or *end2 is used as the node without comparing it with p1 or p2; a null one
// gets a new node, made without a search. When p1 equals p2 the edge is a loop on the first node
// and *end2 is neither read nor written.
SCC_GrfEdge* SCC_Grf::AddEdge(void* e, void* p1, void* p2, double weight, SCC_GrfNode** end1, SCC_GrfNode** end2)
{
    SCC_GrfNode* n1 = *end1 ? *end1 : AddNode(p1);
    SCC_GrfNode* n2 = n1;
    if (n1 && p2 != p1)
        n2 = *end2 ? *end2 : AddNode(p2);
    if (!n1 || !n2)
        return nullptr;
    *end1 = n1;
    if (p2 != p1)
        *end2 = n2;
    SCC_GrfEdge* edge = NewEdge(e);
    if (!edge)
        return nullptr;
    LinkEdge(edge, n1, n2, weight);
    return edge;
}

SCC_GrfEdge* SCC_Grf::IncludeEdge(void* e, void* p1, void* p2, double weight)
{
    // An edge already known by e is returned as it stands; its ends and weight are not compared
    // with the arguments or updated.
    SCC_GrfEdge* edge = GetGRHEdge(e);
    return edge ? edge : AddEdge(e, p1, p2, weight);
}

int SCC_Grf::ExcludeEdge(void* e)
{
    for (int i = 0; i < m_edgeCount; ++i) {
        SCC_GrfEdge* edge = GetEdge(i);
        if (edge->m_edge != e)
            continue;
        // Both lists must let go of the edge before it is deleted, since Exclude reads the next
        // link from it. For a loop edge the second call finds nothing to unlink.
        edge->m_node1->Exclude(edge);
        edge->m_node2->Exclude(edge);
        delete edge;
        m_edges.Delete(i, 1);
        --m_edgeCount;
        return 1;
    }
    return 0;
}

// Deletes n without looking at its edges, so both callers make sure its list is empty first.
void SCC_Grf::RemoveNode(SCC_GrfNode* n)
{
    for (int i = 0; i < m_nodeCount; ++i) {
        if (GetNode(i) == n) {
            m_nodes.Delete(i, 1);
            --m_nodeCount;
            break;
        }
    }
    delete n;
}

int SCC_Grf::ExcludeNode(void* p)
{
    SCC_GrfNode* n = GetGRHNode(p);
    if (!n || n->m_first)
        return 0;
    RemoveNode(n);
    return 1;
}

int SCC_Grf::ExcludeNodeWithEdges(void* p)
{
    SCC_GrfNode* n = GetGRHNode(p);
    if (!n)
        return 0;
    // By caller pointer: where edges share one, the first in storage order goes.
    while (n->m_first)
        ExcludeEdge(n->m_first->m_edge);
    RemoveNode(n);
    return 1;
}

void SCC_Grf::ClearStatus()
{
    for (int i = 0; i < m_nodeCount; ++i)
        GetNode(i)->ClearStatus();
    for (int i = 0; i < m_edgeCount; ++i)
        GetEdge(i)->ClearStatus();
    m_frontHead = m_frontTail = nullptr;
}

SCC_GrfNode* SCC_Grf::GetFirstUncoveredNode()
{
    for (int i = 0; i < m_nodeCount; ++i)
        if (!GetNode(i)->m_covered)
            return GetNode(i);
    return nullptr;
}

SCC_GrfEdge* SCC_Grf::GetFirstUncoveredEdge()
{
    for (int i = 0; i < m_edgeCount; ++i)
        if (!GetEdge(i)->m_covered)
            return GetEdge(i);
    return nullptr;
}

SCC_GrfNode* SCC_Grf::GetFirstUncoveredSource()
{
    for (int i = 0; i < m_nodeCount; ++i)
        if (GetNode(i)->m_source && !GetNode(i)->m_covered)
            return GetNode(i);
    return nullptr;
}

// The front is a queue threaded through m_nextFront. Marking the node covered on entry, not on
// leaving, keeps a node reached by two edges from being queued twice, which would break the chain.
void SCC_Grf::IncludeInFront(SCC_GrfNode* n)
{
    n->m_nextFront = nullptr;
    if (m_frontTail)
        m_frontTail->m_nextFront = n;
    else
        m_frontHead = n;
    m_frontTail = n;
    n->m_covered = 1;
}

SCC_GrfNode* SCC_Grf::GetAndExcludeFirstFront()
{
    SCC_GrfNode* h = m_frontHead;
    if (!h)
        return nullptr;
    m_frontHead = h->m_nextFront;
    // Without this reset the next IncludeInFront would hang its node on the one just taken, and
    // the null head would end the search early.
    if (!m_frontHead)
        m_frontTail = nullptr;
    h->m_nextFront = nullptr;
    return h;
}

// Returns how many nodes it newly covered, 0 for a null or already covered start.
int SCC_Grf::MarkIsland(SCC_GrfNode* start)
{
    if (!start || start->m_covered)
        return 0;
    IncludeInFront(start);
    int n = 0;
    while (SCC_GrfNode* h = GetAndExcludeFirstFront()) {
        ++n;
        SCC_GrfEdge* e = nullptr;
        SCC_GrfNode* m = nullptr;
        while (h->GetNextAdjacent(&e, &m))
            if (!m->m_covered)
                IncludeInFront(m);
    }
    return n;
}

// No edges gives 0, even for a single node. An isolated node beside a linked part also gives 0,
// because the search from node 0 leaves it uncovered.
int SCC_Grf::IsConnectable()
{
    if (m_edgeCount == 0)
        return 0;
    ClearStatus();
    MarkIsland(GetNode(0));
    return GetFirstUncoveredNode() ? 0 : 1;
}

// Breadth-first from the node at position 0; the edges by which nodes are
// first reached form a tree, every other edge of the part closes a cycle and
// is appended once from each end (a loop edge once).
int SCC_Grf::FindLoops(LCC_ArrayPtr* loops)
{
    if (m_edgeCount == 0 || m_nodeCount == 0)
        return 0;
    SCC_GrfNode* start = GetNode(0);
    IncludeInFront(start);
    start->m_source = 1;
    while (SCC_GrfNode* h = GetAndExcludeFirstFront()) {
        for (SCC_GrfEdge* e = h->m_first; e; e = e->NextAt(h)) {
            // Compares edges, not neighbours, so a second edge between the same two nodes still
            // counts as a loop. In a triangle A, B, C searched from A, edges AB and CA reach B and
            // C; BC is then appended once from B and once from C.
            if (e == h->m_prevWave)
                continue;
            SCC_GrfNode* m = e->GetAnotherNode(h);
            if (!m->m_covered) {
                IncludeInFront(m);
                m->m_prevWave = e;
            } else if (loops) {
                loops->Create(e->m_edge);
            }
        }
    }
    return 0;
}
