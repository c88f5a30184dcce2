// An undirected graph (parallel and loop edges allowed) whose nodes and edges
// carry one caller pointer each, compared by address only. Incidence lists
// are threaded through the edges; breadth-first searches run over a front
// queue threaded through the nodes.
#pragma once

#include "lcc_array.h"

class SCC_Grf;
class SCC_GrfEdge;

class SCC_GrfNode {
public:
    void* GetNode() const { return m_node; }
    SCC_GrfEdge* GetFirst() const { return m_first; }
    // e none, or an edge not ending here: the first edge; else e's successor.
    SCC_GrfEdge* GetNext(SCC_GrfEdge* e) const;
    // As GetNext, the last edge's successor being the first.
    SCC_GrfEdge* GetNextInCircle(SCC_GrfEdge* e) const;
    SCC_GrfEdge* GetLast() const;
    int GetAdjacentNumber() const;
    int GetNextAdjacent(SCC_GrfEdge** edge, SCC_GrfNode** node) const;

    int GetTargetStatus() const { return m_target; }
    int GetSourceStatus() const { return m_source; }
    int GetCoveredStatus() const { return m_covered; }
    int GetColorStatus() const { return m_colour; }
    int GetWork1Status() const { return m_work1; }
    void SetTargetStatus(int v) { m_target = v & 1; }
    void SetSourceStatus(int v) { m_source = v & 1; }
    void SetCoveredStatus(int v) { m_covered = v & 1; }
    void SetColorStatus(int v) { m_colour = v & 1; }
    void SetWork1Status(int v) { m_work1 = v & 1; }
    void ClearStatus()
    {
        m_target = m_source = m_covered = m_colour = m_work1 = 0;
        m_nextFront = nullptr;
    }

    SCC_GrfEdge* GetPrevWaveEdge() const { return m_prevWave; }
    void SetPrevWaveEdge(SCC_GrfEdge* e) { m_prevWave = e; }
    SCC_GrfEdge* GetNextWaveEdge() const { return m_nextWave; }
    void SetNextWaveEdge(SCC_GrfEdge* e) { m_nextWave = e; }
    double GetWaveWeight() const { return m_waveWeight; }
    void SetWaveWeight(double w) { m_waveWeight = w; }
    SCC_GrfNode* GetNextFrontNode() const { return m_nextFront; }

    SCC_GrfNode& operator=(const SCC_GrfNode&) = default;

private:
    friend class SCC_Grf;
    explicit SCC_GrfNode(void* node) : m_node(node) {}
    SCC_GrfNode(const SCC_GrfNode&) = default;
    ~SCC_GrfNode() = default;

    void SetFirst(SCC_GrfEdge* e) { m_first = e; }
    int Exclude(SCC_GrfEdge* e);
    // Appends e at the end of this node's list.
    void Append(SCC_GrfEdge* e);

    void* m_node;                        // the caller's object
    SCC_GrfEdge* m_first = nullptr;      // head of the incidence list
    SCC_GrfEdge* m_prevWave = nullptr;   // edge by which FindLoops reached the node
    SCC_GrfEdge* m_nextWave = nullptr;   // kept for the caller
    SCC_GrfNode* m_nextFront = nullptr;  // link of the search front
    double m_waveWeight = 0.0;           // kept for the caller
    unsigned m_target : 1 = 0;
    unsigned m_source : 1 = 0;
    unsigned m_covered : 1 = 0;
    unsigned m_colour : 1 = 0;
    unsigned m_work1 : 1 = 0;
};

class SCC_GrfEdge {
public:
    void* GetEdge() const { return m_edge; }
    double GetWeight() const { return m_weight; }
    void SetWeight(double w) { m_weight = w; }
    void GetNodes(SCC_GrfNode** end1, SCC_GrfNode** end2) const
    {
        *end1 = m_node1;
        *end2 = m_node2;
    }
    SCC_GrfNode* GetNode(int i) const { return i == 0 ? m_node1 : m_node2; }
    // Node 1 for node 2 (when it is not node 1 too); node 2 otherwise.
    SCC_GrfNode* GetAnotherNode(const SCC_GrfNode* n) const { return n == m_node2 && n != m_node1 ? m_node1 : m_node2; }

    int GetCoveredStatus() const { return m_covered; }
    int GetColorStatus() const { return m_colour; }
    int GetWork1Status() const { return m_work1; }
    void SetCoveredStatus(int v) { m_covered = v & 1; }
    void SetColorStatus(int v) { m_colour = v & 1; }
    void SetWork1Status(int v) { m_work1 = v & 1; }
    void ClearStatus() { m_covered = m_colour = m_work1 = 0; }

    SCC_GrfEdge& operator=(const SCC_GrfEdge&) = default;

private:
    friend class SCC_Grf;
    friend class SCC_GrfNode;
    explicit SCC_GrfEdge(void* edge) : m_edge(edge) {}
    SCC_GrfEdge(const SCC_GrfEdge&) = default;
    ~SCC_GrfEdge() = default;

    // Successor in the list of n (an end of this edge).
    SCC_GrfEdge* NextAt(const SCC_GrfNode* n) const { return m_node1 == n ? m_next1 : m_next2; }
    void SetNextAt(const SCC_GrfNode* n, SCC_GrfEdge* e) { (m_node1 == n ? m_next1 : m_next2) = e; }
    int EndsAt(const SCC_GrfNode* n) const { return n && (m_node1 == n || m_node2 == n); }

    void* m_edge;                    // the caller's object
    SCC_GrfNode* m_node1 = nullptr;  // the ends; the same node for a loop edge
    SCC_GrfNode* m_node2 = nullptr;
    SCC_GrfEdge* m_next1 = nullptr;  // successor in node 1's list
    SCC_GrfEdge* m_next2 = nullptr;  // successor in node 2's list
    double m_weight = 0.0;
    unsigned m_covered : 1 = 0;
    unsigned m_colour : 1 = 0;
    unsigned m_work1 : 1 = 0;
};

class SCC_Grf {
public:
    SCC_Grf(const int& nodeStep, const int& edgeStep);
    // Copies share the node and edge records: only one of the graphs may be
    // changed or destroyed afterwards.
    SCC_Grf(const SCC_Grf&) = default;
    SCC_Grf& operator=(const SCC_Grf&) = default;
    ~SCC_Grf();

    int GetNodeCount() const { return m_nodeCount; }
    int GetEdgeCount() const { return m_edgeCount; }
    SCC_GrfNode* GetNode(int i) { return static_cast<SCC_GrfNode*>(m_nodes.Get(i)); }
    SCC_GrfEdge* GetEdge(int i) { return static_cast<SCC_GrfEdge*>(m_edges.Get(i)); }
    SCC_GrfNode* GetGRHNode(const void* p);
    SCC_GrfEdge* GetGRHEdge(const void* p);

    SCC_GrfNode* AddNode(void* p);
    SCC_GrfNode* IncludeNode(void* p);
    SCC_GrfEdge* AddEdge(void* e, void* p1, void* p2, double weight);
    SCC_GrfEdge* AddEdge(void* e, void* p1, void* p2, double weight, SCC_GrfNode** end1, SCC_GrfNode** end2);
    SCC_GrfEdge* IncludeEdge(void* e, void* p1, void* p2, double weight);
    int ExcludeEdge(void* e);
    int ExcludeNode(void* p);
    int ExcludeNodeWithEdges(void* p);

    void ClearStatus();
    SCC_GrfNode* GetFirstUncoveredNode();
    SCC_GrfEdge* GetFirstUncoveredEdge();
    SCC_GrfNode* GetFirstUncoveredSource();
    int MarkIsland(SCC_GrfNode* start);
    int IsConnectable();
    int FindLoops(LCC_ArrayPtr* loops);

private:
    void IncludeInFront(SCC_GrfNode* n);
    SCC_GrfNode* GetAndExcludeFirstFront();
    int IncludeEdgePrivate(SCC_GrfEdge* const edge, void* const p1, void* const p2, double weight);
    // Sets weight and ends of a new edge and links it into its ends' lists.
    void LinkEdge(SCC_GrfEdge* edge, SCC_GrfNode* n1, SCC_GrfNode* n2, double weight);
    SCC_GrfEdge* NewEdge(void* e);
    void RemoveNode(SCC_GrfNode* n);

    int m_nodeCount = 0;
    LCC_ArrayPtr m_nodes;  // node records in creation order
    int m_edgeCount = 0;
    LCC_ArrayPtr m_edges;  // edge records in creation order
    SCC_GrfNode* m_frontHead = nullptr;
    SCC_GrfNode* m_frontTail = nullptr;
};
