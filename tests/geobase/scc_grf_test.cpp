// The graph against networkx on random multigraphs (connectivity, island
// sizes, cycle edges of the start component after random removals), and the
// documented cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "python_oracle.h"
#include "scc_grf.h"
#include "test_tools.h"

namespace {

// Made-up addresses used as identities: the tests compare them but don't read through them. Ids
// are 16 bytes apart, and the highest node id used here, 99, gives 0x10630, far below the edge
// range at 0x900000, so a node and an edge can't share a pointer.
void* node_ptr(int id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x10000 + 16 * id));
}
void* edge_ptr(int id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x900000 + 16 * id));
}
// Undoes edge_ptr: 0x900030 is 48 above the base, and 48 / 16 = 3.
int edge_id(void* p)
{
    return static_cast<int>((reinterpret_cast<uintptr_t>(p) - 0x900000) / 16);
}

struct ModelEdge {
    int id, a, b;
};

// A plain mirror of the graph, in which position matters as well as content. The graph has to keep
// its nodes and edges in the same order through all removals.
struct Model {
    std::vector<int> nodes;
    std::vector<ModelEdge> edges;
    // One line per graph, nodes before the semicolon and end pairs after it: nodes 0 and 1 with
    // one edge between them and a loop at 1 give "0 1 ; 0,1 1,1". Edge ids are left out because
    // the script counts edges and doesn't name them.
    std::string Line() const
    {
        std::ostringstream s;
        for (int n : nodes)
            s << n << ' ';
        s << ';';
        for (const ModelEdge& e : edges)
            s << ' ' << e.a << ',' << e.b;
        return s.str();
    }
};

// A graph without edges counts as not connected, even with a single node. Islands are measured in
// the order of the listed nodes, which is what makes the sizes comparable with the graph's own
// walk. The cycle count is edges - nodes + 1 in the component of the first node: a triangle gives
// 3 - 3 + 1 = 1, and a loop edge adds one more.
const char* kGrfOracle = R"(
import sys
import networkx as nx
for line in open(sys.argv[1]):
    line = line.rstrip('\n')
    if not line:
        continue
    nodes_s, edges_s = line.split(';')
    nodes = [int(x) for x in nodes_s.split()]
    edges = [tuple(map(int, e.split(','))) for e in edges_s.split()]
    G = nx.MultiGraph()
    G.add_nodes_from(nodes)
    G.add_edges_from(edges)
    conn = 1 if edges and nx.is_connected(G) else 0
    seen, sizes = set(), []
    for v in nodes:
        if v in seen:
            continue
        c = nx.node_connected_component(G, v)
        seen |= c
        sizes.append(len(c))
    rank = loops = 0
    if nodes and edges:
        H = G.subgraph(nx.node_connected_component(G, nodes[0]))
        rank = H.number_of_edges() - H.number_of_nodes() + 1
        loops = nx.number_of_selfloops(H)
    print(conn, rank, loops, *sizes)
)";

}  // namespace

TEST(Graph, RandomMultigraphsAgreeWithNetworkx)
{
    KORVEL_NEED_PYTHON_MODULE("networkx", "python3-networkx");
    ASSERT_TRUE(oracle::HavePython());
    // The fixed seed gives the same graphs on each run, so a graph number in a failure message can
    // be reproduced.
    std::mt19937 rng(145);
    std::string input, mine;
    for (int g = 0; g < 80; ++g) {
        // There may be no edges at all, or far more edges than nodes, so empty graphs, single
        // nodes and parallel edges all come up.
        int n = 1 + rng() % 25, m = rng() % 45;
        SCC_Grf graph(g % 3, 16);
        Model model;
        // The handles serve while the edges are being added. Nodes are removed after that, so a
        // handle must not be used past the build loop.
        std::map<int, SCC_GrfNode*> handle;
        for (int i = 0; i < n; ++i) {
            handle[i] = graph.AddNode(node_ptr(i));
            model.nodes.push_back(i);
        }
        bool known = g % 2;  // build with the ends handed back, sparing searches
        for (int k = 0; k < m; ++k) {
            // About one edge in ten is made a loop on purpose, besides those that arise by chance.
            int a = rng() % n, b = rng() % 10 == 0 ? a : static_cast<int>(rng() % n);
            if (known) {
                // The two pointers are copies of the handles, since AddEdge takes their addresses
                // and can write to them. For a loop both name the same node.
                SCC_GrfNode *e1 = handle[a], *e2 = handle[b];
                graph.AddEdge(edge_ptr(k), node_ptr(a), node_ptr(b), k, &e1, &e2);
            } else {
                graph.AddEdge(edge_ptr(k), node_ptr(a), node_ptr(b), k);
            }
            model.edges.push_back({k, a, b});
        }
        // Random removals, mirrored.
        for (int r = rng() % 6; r > 0; --r) {
            // An edge goes if the draw says so and one is left. Otherwise a node goes, with all
            // edges ending at it. The last node stays, so the script and FindLoops have a first
            // node to start from.
            if (rng() % 2 && !model.edges.empty()) {
                size_t i = rng() % model.edges.size();
                ASSERT_EQ(graph.ExcludeEdge(edge_ptr(model.edges[i].id)), 1);
                model.edges.erase(model.edges.begin() + i);
            } else if (model.nodes.size() > 1) {
                size_t i = rng() % model.nodes.size();
                int id = model.nodes[i];
                ASSERT_EQ(graph.ExcludeNodeWithEdges(node_ptr(id)), 1);
                // Erasing closes the gap and keeps the order of the rest. The graph has to do the
                // same: moving its last node into the gap would fail the position checks below.
                model.nodes.erase(model.nodes.begin() + i);
                // A loop edge matches on both ends but is one entry, so it is dropped once.
                std::erase_if(model.edges, [id](const ModelEdge& e) { return e.a == id || e.b == id; });
            }
        }
        // Storage order and incidence lists follow the model.
        ASSERT_EQ(graph.GetNodeCount(), static_cast<int>(model.nodes.size()));
        ASSERT_EQ(graph.GetEdgeCount(), static_cast<int>(model.edges.size()));
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            SCC_GrfNode* node = graph.GetNode(static_cast<int>(i));
            ASSERT_EQ(node->GetNode(), node_ptr(model.nodes[i]));
            std::vector<void*> expect, got;
            // Edges are expected in the order they were added. A loop meets the condition through
            // either end but is pushed once, as it must stand once in its node's list.
            for (const ModelEdge& e : model.edges)
                if (e.a == model.nodes[i] || e.b == model.nodes[i])
                    expect.push_back(edge_ptr(e.id));
            // A null edge starts the walk at the head of the node's list. Each call then moves on
            // from the edge it gave last and returns 0 after the final one.
            SCC_GrfEdge* e = nullptr;
            SCC_GrfNode* other = nullptr;
            while (node->GetNextAdjacent(&e, &other)) {
                got.push_back(e->GetEdge());
                ASSERT_EQ(other, e->GetAnotherNode(node));
            }
            ASSERT_EQ(got, expect) << "graph " << g << " node " << model.nodes[i];
            ASSERT_EQ(node->GetAdjacentNumber(), static_cast<int>(expect.size()));
        }
        for (size_t i = 0; i < model.edges.size(); ++i)
            ASSERT_EQ(graph.GetEdge(static_cast<int>(i))->GetEdge(), edge_ptr(model.edges[i].id));

        // Node status is shared by the searches: MarkIsland leaves its nodes covered, and
        // GetFirstUncoveredNode goes by that. It is cleared before the island walk so that the
        // walk starts with no node covered, and again before FindLoops so that the islands' marks
        // don't reach it.
        int conn = graph.IsConnectable();
        graph.ClearStatus();
        std::vector<int> sizes;
        // Each round covers at least its start node, so the loop ends. The sizes come out in
        // storage order of each island's first node, as in the script.
        while (SCC_GrfNode* start = graph.GetFirstUncoveredNode())
            sizes.push_back(graph.MarkIsland(start));
        graph.ClearStatus();
        LCC_ArrayPtr loops;
        loops.Init(8);
        EXPECT_EQ(graph.FindLoops(&loops), 0);
        // Every cycle edge comes twice, a loop edge once.
        std::map<int, int> times;
        for (int i = 0; i < loops.GetCount(); ++i)
            ++times[edge_id(loops.Get(i))];
        int selfLoops = 0;
        for (const auto& entry : times) {
            int id = entry.first, count = entry.second;
            // A reported edge must still be in the model, so one that was removed earlier is
            // caught here.
            auto it = std::find_if(model.edges.begin(), model.edges.end(), [id](const ModelEdge& e) { return e.id == id; });
            ASSERT_NE(it, model.edges.end());
            EXPECT_EQ(count, it->a == it->b ? 1 : 2) << "graph " << g << " edge " << id;
            selfLoops += it->a == it->b;
        }
        std::ostringstream line;
        // The fields have to stand in the order in which the script prints them, because the two
        // texts are compared as a whole.
        line << conn << ' ' << times.size() << ' ' << selfLoops;
        for (int s : sizes)
            line << ' ' << s;
        mine += line.str() + "\n";
        input += model.Line() + "\n";
    }
    EXPECT_EQ(mine, oracle::RunPython(kGrfOracle, input));
}

TEST(Graph, DocumentedCases)
{
    auto p = [](int i) { return node_ptr(i); };
    {
        // A loop edge on an empty graph: one node, adjacent once, both ends it.
        SCC_Grf g(0, 1);
        // Both ends name a pointer that the graph doesn't hold yet. The second end has to find the
        // node made for the first, or there would be two nodes.
        SCC_GrfEdge* e = g.AddEdge(edge_ptr(0), p(1), p(1), 2.5);
        ASSERT_EQ(g.GetNodeCount(), 1);
        SCC_GrfNode* n = g.GetNode(0);
        EXPECT_EQ(n->GetAdjacentNumber(), 1);
        EXPECT_EQ(e->GetAnotherNode(n), n);
        EXPECT_EQ(e->GetNode(0), e->GetNode(1));
        // Given a node that is not its first end, here none, the edge answers with its second end.
        EXPECT_EQ(e->GetAnotherNode(nullptr), e->GetNode(1));
        // Its only edge is a loop at the start: found once.
        LCC_ArrayPtr loops;
        loops.Init(4);
        g.FindLoops(&loops);
        ASSERT_EQ(loops.GetCount(), 1);
        EXPECT_EQ(loops.Get(0), edge_ptr(0));
        // IncludeEdge with a used pointer gives the old edge unchanged.
        EXPECT_EQ(g.IncludeEdge(edge_ptr(0), p(7), p(8), 9.0), e);
        EXPECT_EQ(e->GetWeight(), 2.5);
        // The call was turned away before its ends were looked up: no nodes appeared for the
        // pointers 7 and 8.
        EXPECT_EQ(g.GetNodeCount(), 1);
    }
    {
        // Two nodes for one pointer; the first is found. ExcludeNode needs no edges.
        SCC_Grf g(16, 16);
        SCC_GrfNode* a = g.AddNode(p(1));
        g.AddNode(p(1));
        EXPECT_EQ(g.GetGRHNode(p(1)), a);
        // The edge goes to the first of the two nodes for pointer 1 and makes one for pointer 2,
        // so there are three nodes. ExcludeNode then refuses pointer 2 while the edge ends there,
        // returning 0 and changing nothing, and succeeds once the edge is out. Pointers that
        // aren't in the graph also give 0.
        g.AddEdge(edge_ptr(1), p(1), p(2), 0);
        EXPECT_EQ(g.ExcludeNode(p(2)), 0);
        EXPECT_EQ(g.GetNodeCount(), 3);
        EXPECT_EQ(g.ExcludeEdge(edge_ptr(1)), 1);
        EXPECT_EQ(g.ExcludeEdge(edge_ptr(1)), 0);
        EXPECT_EQ(g.ExcludeNode(p(2)), 1);
        EXPECT_EQ(g.GetNodeCount(), 2);
        EXPECT_EQ(g.ExcludeNode(p(99)), 0);
        EXPECT_EQ(g.ExcludeNodeWithEdges(p(99)), 0);
    }
    {
        // Edges a, b at one node: GetNext and GetNextInCircle.
        SCC_Grf g(0, 0);
        SCC_GrfEdge* a = g.AddEdge(edge_ptr(1), p(1), p(2), 0);
        SCC_GrfEdge* b = g.AddEdge(edge_ptr(2), p(3), p(1), 0);
        SCC_GrfNode* n = g.GetGRHNode(p(1));
        // The list of this node is a, b. GetNext stops after b, while GetNextInCircle goes round
        // to a. Without a starting edge both give the first.
        EXPECT_EQ(n->GetNext(b), nullptr);
        EXPECT_EQ(n->GetNextInCircle(b), a);
        EXPECT_EQ(n->GetNext(nullptr), a);
        EXPECT_EQ(n->GetNextInCircle(nullptr), a);
        EXPECT_EQ(n->GetNext(a), b);
        EXPECT_EQ(n->GetLast(), b);
        SCC_GrfEdge* c = g.AddEdge(edge_ptr(3), p(2), p(3), 0);
        // An edge that isn't in the node's list is treated like no edge at all, so the walk starts
        // again at the first.
        EXPECT_EQ(n->GetNext(c), a);  // an edge not ending here
    }
    {
        // Connectivity and islands.
        SCC_Grf none(0, 0);
        none.AddNode(p(1));
        none.AddNode(p(2));
        EXPECT_EQ(none.IsConnectable(), 0);
        SCC_Grf split(0, 0);
        split.AddEdge(edge_ptr(1), p(1), p(2), 0);
        split.AddEdge(edge_ptr(2), p(3), p(3), 0);
        // Two islands, one with nodes 1 and 2 and one with just the loop at 3, so having edges is
        // not enough.
        EXPECT_EQ(split.IsConnectable(), 0);
        SCC_Grf path(0, 0);
        path.AddEdge(edge_ptr(1), p(1), p(2), 0);
        path.AddEdge(edge_ptr(2), p(2), p(3), 0);
        EXPECT_EQ(path.IsConnectable(), 1);
        path.ClearStatus();
        EXPECT_EQ(path.MarkIsland(path.GetNode(0)), 3);
        EXPECT_EQ(path.MarkIsland(path.GetNode(0)), 0);  // covered now
        EXPECT_EQ(path.GetFirstUncoveredNode(), nullptr);
        // MarkIsland covers the nodes and leaves the edges as they are, so the first edge is still
        // uncovered after the whole path was walked.
        EXPECT_EQ(path.GetFirstUncoveredEdge(), path.GetEdge(0));
    }
    {
        // The triangle AB, BC, CA from A: BC twice; a tree: nothing.
        SCC_Grf g(0, 0);
        g.AddEdge(edge_ptr(1), p(1), p(2), 0);
        g.AddEdge(edge_ptr(2), p(2), p(3), 0);
        g.AddEdge(edge_ptr(3), p(3), p(1), 0);
        LCC_ArrayPtr loops;
        loops.Init(4);
        // From A the edges AB and CA reach new nodes and so belong to the tree. BC joins two nodes
        // already reached and is met once from B and once from C, hence the two entries. A loop
        // edge stands once in its node's list and so is met once.
        g.FindLoops(&loops);
        ASSERT_EQ(loops.GetCount(), 2);
        EXPECT_EQ(loops.Get(0), edge_ptr(2));
        EXPECT_EQ(loops.Get(1), edge_ptr(2));
        // FindLoops leaves its start node marked as the source, so the status has to be cleared
        // before another search.
        EXPECT_EQ(g.GetNode(0)->GetSourceStatus(), 1);
        SCC_Grf tree(0, 0);
        tree.AddEdge(edge_ptr(1), p(1), p(2), 0);
        tree.AddEdge(edge_ptr(2), p(1), p(3), 0);
        LCC_ArrayPtr none;
        none.Init(4);
        tree.FindLoops(&none);
        EXPECT_EQ(none.GetCount(), 0);
    }
    {
        // Ends handed in as none make new nodes even where nodes exist.
        SCC_Grf g(0, 0);
        g.AddNode(p(1));
        g.AddNode(p(2));
        SCC_GrfNode *e1 = nullptr, *e2 = nullptr;
        // The form without end pointers looks up nodes for 1 and 2. Here null ends mean "not
        // known", no search is made, and the new nodes land at indices 2 and 3 and come back
        // through e1 and e2.
        g.AddEdge(edge_ptr(1), p(1), p(2), 0, &e1, &e2);
        EXPECT_EQ(g.GetNodeCount(), 4);
        EXPECT_EQ(e1, g.GetNode(2));
        EXPECT_EQ(e2, g.GetNode(3));
        // The same node handed in for two different pointers makes a loop
        // edge that stands once in its list, not a list that runs in a circle.
        SCC_GrfNode* same = g.GetNode(0);
        SCC_GrfNode *s1 = same, *s2 = same;
        g.AddEdge(edge_ptr(2), p(1), p(5), 0, &s1, &s2);
        EXPECT_EQ(same->GetAdjacentNumber(), 1);
        // The lookup finds node 0, the first one for pointer 1, and takes its loop away with it.
        // The other edge hangs on nodes 2 and 3 and stays.
        EXPECT_EQ(g.ExcludeNodeWithEdges(p(1)), 1);
        EXPECT_EQ(g.GetEdgeCount(), 1);
    }
    {
        // Flags keep the lowest bit; ClearStatus clears them and the front link.
        SCC_Grf g(0, 0);
        SCC_GrfNode* n = g.AddNode(p(1));
        // 3 is binary 11 and keeps its lowest bit, 1. 2 is binary 10 and becomes 0. A caller that
        // passes a count instead of 0 or 1 would therefore see even counts turn into "off".
        n->SetColorStatus(3);
        n->SetTargetStatus(2);
        EXPECT_EQ(n->GetColorStatus(), 1);
        EXPECT_EQ(n->GetTargetStatus(), 0);
        n->SetWaveWeight(4.0);
        g.ClearStatus();
        EXPECT_EQ(n->GetColorStatus(), 0);
        // The wave weight is not part of the status and survives the clearing, so a new search
        // can't rely on finding it at zero.
        EXPECT_EQ(n->GetWaveWeight(), 4.0);
    }
}
