
(CADIF
  (FORMAT "CADIF 4 0")
  (DESIGN
    (DATASET ARCHIVE ROUTE_RULES PLACE_RULES)
    (PAPER (NAME "")
      (BOX (PT -1041830 -100000) (PT 12100000 9140640))
      (DESIGNORIGIN (PT 0 0))
      (PAPERSCALE (e 1 0)))
    (SIGNALLIST
      (SIGNAL S1 (NAME "GND")))
    (TEXTINFO
      (FONTSYMBOL FS1 (NAME "SIMPLE.EFN") (REFHEIGHT 1000000) (REFWIDTH 812500)
        (CHARACTER 33
          (PATHFIGURE
            (PATH
              (PT 156300 656300)
              (PT 156300 218800)))
          (PATHFIGURE
            (PATH
              (PT 156300 62500)
              (PT 125000 31300)
              (PT 156300 0)
              (PT 187500 31300)
              (PT 156300 62500))))
        (CHARACTER 34
          (PATHFIGURE
            (PATH
              (PT 93800 656300)
              (PT 93800 468800)))
          (PATHFIGURE
            (PATH
              (PT 281300 656300)
              (PT 281300 468800))))
        (CHARACTER 35
          (PATHFIGURE
            (PATH
              (PT 281300 718800)
              (PT 187500 -93800)))
          (PATHFIGURE
            (PATH
              (PT 500000 718800)
              (PT 406300 -93800)))
          (PATHFIGURE
            (PATH
              (PT 156300 437500)
              (PT 593800 437500)))
          (PATHFIGURE
            (PATH
              (PT 125000 187500)
              (PT 562500 187500))))
        (CHARACTER 36
          (PATHFIGURE
            (PATH
              (PT 500000 562500)
              (PT 406300 656300)
              (PT 218800 656300)
              (PT 125000 593800)
              (PT 125000 468800)
              (PT 187500 406300)
              (PT 437500 281300)
              (PT 500000 218800)
              (PT 500000 93800)
              (PT 406300 0)
              (PT 218800 0)
              (PT 125000 93800)))
          (PATHFIGURE
            (PATH
              (PT 312500 750000)
              (PT 312500 -93800))))
        (CHARACTER 37
          (PATHFIGURE
            (PATH
              (PT 625000 656300)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 218800 656300)
              (PT 156300 593800)
              (PT 156300 531300)
              (PT 218800 468800)
              (PT 281300 468800)
              (PT 343800 531300)
              (PT 343800 593800)
              (PT 281300 656300)
              (PT 218800 656300)))
          (PATHFIGURE
            (PATH
              (PT 531300 187500)
              (PT 468800 125000)
              (PT 468800 62500)
              (PT 531300 0)
              (PT 593800 0)
              (PT 656300 62500)
              (PT 656300 125000)
              (PT 593800 187500)
              (PT 531300 187500))))
        (CHARACTER 38
          (PATHFIGURE
            (PATH
              (PT 562500 0)
              (PT 187500 468800)
              (PT 156300 562500)
              (PT 187500 625000)
              (PT 250000 656300)
              (PT 312500 625000)
              (PT 343800 562500)
              (PT 312500 468800)
              (PT 93800 218800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 250000 0)
              (PT 343800 0)
              (PT 437500 62500)
              (PT 562500 218800))))
        (CHARACTER 39
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 468800))))
        (CHARACTER 40
          (PATHFIGURE
            (PATH
              (PT 312500 781300)
              (PT 218800 687500)
              (PT 156300 531300)
              (PT 125000 375000)
              (PT 125000 187500)
              (PT 156300 31300)
              (PT 218800 -125000)
              (PT 312500 -218800))))
        (CHARACTER 41
          (PATHFIGURE
            (PATH
              (PT 125000 781300)
              (PT 218800 687500)
              (PT 281300 531300)
              (PT 312500 375000)
              (PT 312500 187500)
              (PT 281300 31300)
              (PT 218800 -125000)
              (PT 125000 -218800))))
        (CHARACTER 42
          (PATHFIGURE
            (PATH
              (PT 250000 531300)
              (PT 250000 156300)))
          (PATHFIGURE
            (PATH
              (PT 93800 437500)
              (PT 406300 250000)))
          (PATHFIGURE
            (PATH
              (PT 406300 437500)
              (PT 93800 250000))))
        (CHARACTER 43
          (PATHFIGURE
            (PATH
              (PT 406300 562500)
              (PT 406300 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 281300)
              (PT 687500 281300))))
        (CHARACTER 44
          (PATHFIGURE
            (PATH
              (PT 187500 31300)
              (PT 156300 0)
              (PT 125000 31300)
              (PT 156300 62500)
              (PT 187500 31300)
              (PT 187500 -31300)
              (PT 156300 -93800)
              (PT 125000 -125000))))
        (CHARACTER 45
          (PATHFIGURE
            (PATH
              (PT 125000 281300)
              (PT 687500 281300))))
        (CHARACTER 46
          (PATHFIGURE
            (PATH
              (PT 156300 62500)
              (PT 125000 31300)
              (PT 156300 0)
              (PT 187500 31300)
              (PT 156300 62500))))
        (CHARACTER 47
          (PATHFIGURE
            (PATH
              (PT 562500 781300)
              (PT 125000 -218800))))
        (CHARACTER 48
          (PATHFIGURE
            (PATH
              (PT 250000 656300)
              (PT 156300 593800)
              (PT 125000 468800)
              (PT 125000 187500)
              (PT 156300 62500)
              (PT 250000 0)
              (PT 375000 0)
              (PT 468800 62500)
              (PT 500000 187500)
              (PT 500000 468800)
              (PT 468800 593800)
              (PT 375000 656300)
              (PT 250000 656300))))
        (CHARACTER 49
          (PATHFIGURE
            (PATH
              (PT 187500 531300)
              (PT 250000 562500)
              (PT 343800 656300)
              (PT 343800 0))))
        (CHARACTER 50
          (PATHFIGURE
            (PATH
              (PT 125000 500000)
              (PT 156300 593800)
              (PT 250000 656300)
              (PT 375000 656300)
              (PT 468800 593800)
              (PT 500000 500000)
              (PT 500000 406300)
              (PT 468800 343800)
              (PT 125000 0)
              (PT 500000 0))))
        (CHARACTER 51
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 500000 656300)
              (PT 312500 406300)
              (PT 406300 406300)
              (PT 468800 375000)
              (PT 500000 312500)
              (PT 500000 156300)
              (PT 468800 62500)
              (PT 375000 0)
              (PT 250000 0)
              (PT 156300 31300)
              (PT 125000 93800))))
        (CHARACTER 52
          (PATHFIGURE
            (PATH
              (PT 406300 0)
              (PT 406300 656300)
              (PT 93800 218800)
              (PT 531300 218800))))
        (CHARACTER 53
          (PATHFIGURE
            (PATH
              (PT 468800 656300)
              (PT 156300 656300)
              (PT 125000 375000)
              (PT 218800 437500)
              (PT 343800 437500)
              (PT 437500 406300)
              (PT 500000 312500)
              (PT 500000 156300)
              (PT 437500 62500)
              (PT 343800 0)
              (PT 218800 0)
              (PT 125000 62500))))
        (CHARACTER 54
          (PATHFIGURE
            (PATH
              (PT 468800 562500)
              (PT 375000 656300)
              (PT 250000 656300)
              (PT 156300 593800)
              (PT 125000 468800)
              (PT 125000 156300)
              (PT 156300 62500)
              (PT 250000 0)
              (PT 375000 0)
              (PT 468800 62500)
              (PT 500000 156300)
              (PT 500000 218800)
              (PT 468800 312500)
              (PT 375000 375000)
              (PT 250000 375000)
              (PT 156300 312500)
              (PT 125000 218800))))
        (CHARACTER 55
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 500000 656300)
              (PT 250000 0))))
        (CHARACTER 56
          (PATHFIGURE
            (PATH
              (PT 250000 656300)
              (PT 156300 625000)
              (PT 125000 562500)
              (PT 125000 468800)
              (PT 187500 406300)
              (PT 312500 343800)
              (PT 437500 312500)
              (PT 500000 250000)
              (PT 500000 93800)
              (PT 437500 31300)
              (PT 375000 0)
              (PT 250000 0)
              (PT 187500 31300)
              (PT 125000 93800)
              (PT 125000 250000)
              (PT 187500 312500)
              (PT 312500 343800)
              (PT 437500 406300)
              (PT 500000 468800)
              (PT 500000 562500)
              (PT 468800 625000)
              (PT 375000 656300)
              (PT 250000 656300))))
        (CHARACTER 57
          (PATHFIGURE
            (PATH
              (PT 500000 437500)
              (PT 468800 343800)
              (PT 375000 281300)
              (PT 250000 281300)
              (PT 156300 343800)
              (PT 125000 437500)
              (PT 125000 500000)
              (PT 156300 593800)
              (PT 250000 656300)
              (PT 375000 656300)
              (PT 468800 593800)
              (PT 500000 500000)
              (PT 500000 187500)
              (PT 468800 62500)
              (PT 375000 0)
              (PT 250000 0)
              (PT 156300 62500))))
        (CHARACTER 58
          (PATHFIGURE
            (PATH
              (PT 156300 437500)
              (PT 125000 406300)
              (PT 156300 375000)
              (PT 187500 406300)
              (PT 156300 437500)))
          (PATHFIGURE
            (PATH
              (PT 156300 62500)
              (PT 125000 31300)
              (PT 156300 0)
              (PT 187500 31300)
              (PT 156300 62500))))
        (CHARACTER 59
          (PATHFIGURE
            (PATH
              (PT 156300 437500)
              (PT 125000 406300)
              (PT 156300 375000)
              (PT 187500 406300)
              (PT 156300 437500)))
          (PATHFIGURE
            (PATH
              (PT 187500 31300)
              (PT 156300 0)
              (PT 125000 31300)
              (PT 156300 62500)
              (PT 187500 31300)
              (PT 187500 -31300)
              (PT 156300 -93800)
              (PT 125000 -125000))))
        (CHARACTER 60
          (PATHFIGURE
            (PATH
              (PT 625000 562500)
              (PT 125000 281300)
              (PT 625000 0))))
        (CHARACTER 61
          (PATHFIGURE
            (PATH
              (PT 125000 375000)
              (PT 687500 375000)))
          (PATHFIGURE
            (PATH
              (PT 125000 187500)
              (PT 687500 187500))))
        (CHARACTER 62
          (PATHFIGURE
            (PATH
              (PT 125000 562500)
              (PT 625000 281300)
              (PT 125000 0))))
        (CHARACTER 63
          (PATHFIGURE
            (PATH
              (PT 93800 500000)
              (PT 125000 593800)
              (PT 218800 656300)
              (PT 343800 656300)
              (PT 437500 593800)
              (PT 468800 500000)
              (PT 468800 437500)
              (PT 437500 375000)
              (PT 281300 281300)
              (PT 281300 187500)))
          (PATHFIGURE
            (PATH
              (PT 281300 62500)
              (PT 250000 31300)
              (PT 281300 0)
              (PT 312500 31300)
              (PT 281300 62500))))
        (CHARACTER 65
          (PATHFIGURE
            (PATH
              (PT 62500 0)
              (PT 281300 656300)
              (PT 500000 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 218800)
              (PT 437500 218800))))
        (CHARACTER 66
          (PATHFIGURE
            (PATH
              (PT 125000 0)
              (PT 125000 656300)
              (PT 375000 656300)
              (PT 468800 625000)
              (PT 500000 562500)
              (PT 500000 437500)
              (PT 468800 375000)
              (PT 375000 343800)
              (PT 125000 343800)))
          (PATHFIGURE
            (PATH
              (PT 375000 343800)
              (PT 468800 312500)
              (PT 531300 218800)
              (PT 531300 125000)
              (PT 468800 31300)
              (PT 375000 0)
              (PT 125000 0))))
        (CHARACTER 67
          (PATHFIGURE
            (PATH
              (PT 531300 500000)
              (PT 468800 593800)
              (PT 375000 656300)
              (PT 250000 656300)
              (PT 156300 593800)
              (PT 93800 500000)
              (PT 93800 156300)
              (PT 156300 62500)
              (PT 250000 0)
              (PT 375000 0)
              (PT 468800 62500)
              (PT 531300 156300))))
        (CHARACTER 68
          (PATHFIGURE
            (PATH
              (PT 125000 0)
              (PT 125000 656300)
              (PT 312500 656300)
              (PT 437500 593800)
              (PT 500000 500000)
              (PT 531300 343800)
              (PT 531300 312500)
              (PT 500000 156300)
              (PT 437500 62500)
              (PT 312500 0)
              (PT 125000 0))))
        (CHARACTER 69
          (PATHFIGURE
            (PATH
              (PT 468800 656300)
              (PT 93800 656300)
              (PT 93800 0)
              (PT 468800 0)))
          (PATHFIGURE
            (PATH
              (PT 93800 343800)
              (PT 343800 343800))))
        (CHARACTER 70
          (PATHFIGURE
            (PATH
              (PT 468800 656300)
              (PT 93800 656300)
              (PT 93800 0)))
          (PATHFIGURE
            (PATH
              (PT 93800 343800)
              (PT 343800 343800))))
        (CHARACTER 71
          (PATHFIGURE
            (PATH
              (PT 531300 500000)
              (PT 468800 593800)
              (PT 375000 656300)
              (PT 250000 656300)
              (PT 156300 593800)
              (PT 93800 500000)
              (PT 93800 156300)
              (PT 156300 62500)
              (PT 250000 0)
              (PT 375000 0)
              (PT 468800 62500)
              (PT 531300 156300)
              (PT 531300 281300)
              (PT 343800 281300))))
        (CHARACTER 72
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 562500 656300)
              (PT 562500 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 343800)
              (PT 562500 343800))))
        (CHARACTER 73
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 0))))
        (CHARACTER 74
          (PATHFIGURE
            (PATH
              (PT 375000 656300)
              (PT 375000 156300)
              (PT 343800 62500)
              (PT 281300 0)
              (PT 187500 0)
              (PT 125000 62500)
              (PT 93800 156300))))
        (CHARACTER 75
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 531300 656300)
              (PT 125000 218800)))
          (PATHFIGURE
            (PATH
              (PT 250000 343800)
              (PT 531300 0))))
        (CHARACTER 76
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 0)
              (PT 500000 0))))
        (CHARACTER 77
          (PATHFIGURE
            (PATH
              (PT 156300 0)
              (PT 156300 656300)
              (PT 375000 156300)
              (PT 593800 656300)
              (PT 593800 0))))
        (CHARACTER 78
          (PATHFIGURE
            (PATH
              (PT 156300 0)
              (PT 156300 656300)
              (PT 531300 0)
              (PT 531300 656300))))
        (CHARACTER 79
          (PATHFIGURE
            (PATH
              (PT 281300 656300)
              (PT 187500 593800)
              (PT 125000 500000)
              (PT 125000 156300)
              (PT 187500 62500)
              (PT 281300 0)
              (PT 406300 0)
              (PT 500000 62500)
              (PT 562500 156300)
              (PT 562500 500000)
              (PT 500000 593800)
              (PT 406300 656300)
              (PT 281300 656300))))
        (CHARACTER 80
          (PATHFIGURE
            (PATH
              (PT 125000 0)
              (PT 125000 656300)
              (PT 375000 656300)
              (PT 468800 625000)
              (PT 500000 562500)
              (PT 500000 406300)
              (PT 468800 343800)
              (PT 375000 312500)
              (PT 125000 312500))))
        (CHARACTER 81
          (PATHFIGURE
            (PATH
              (PT 281300 656300)
              (PT 187500 593800)
              (PT 125000 500000)
              (PT 125000 156300)
              (PT 187500 62500)
              (PT 281300 0)
              (PT 406300 0)
              (PT 500000 62500)
              (PT 562500 156300)
              (PT 562500 500000)
              (PT 500000 593800)
              (PT 406300 656300)
              (PT 281300 656300)))
          (PATHFIGURE
            (PATH
              (PT 375000 156300)
              (PT 562500 -62500))))
        (CHARACTER 82
          (PATHFIGURE
            (PATH
              (PT 125000 0)
              (PT 125000 656300)
              (PT 375000 656300)
              (PT 468800 625000)
              (PT 500000 562500)
              (PT 500000 406300)
              (PT 468800 343800)
              (PT 375000 312500)
              (PT 125000 312500)))
          (PATHFIGURE
            (PATH
              (PT 312500 312500)
              (PT 500000 0))))
        (CHARACTER 83
          (PATHFIGURE
            (PATH
              (PT 500000 562500)
              (PT 406300 656300)
              (PT 218800 656300)
              (PT 125000 593800)
              (PT 125000 468800)
              (PT 187500 406300)
              (PT 437500 281300)
              (PT 500000 218800)
              (PT 500000 93800)
              (PT 406300 0)
              (PT 218800 0)
              (PT 125000 93800))))
        (CHARACTER 84
          (PATHFIGURE
            (PATH
              (PT 62500 656300)
              (PT 500000 656300)))
          (PATHFIGURE
            (PATH
              (PT 281300 656300)
              (PT 281300 0))))
        (CHARACTER 85
          (PATHFIGURE
            (PATH
              (PT 156300 656300)
              (PT 156300 156300)
              (PT 218800 62500)
              (PT 312500 0)
              (PT 375000 0)
              (PT 468800 62500)
              (PT 531300 156300)
              (PT 531300 656300))))
        (CHARACTER 86
          (PATHFIGURE
            (PATH
              (PT 62500 656300)
              (PT 281300 0)
              (PT 500000 656300))))
        (CHARACTER 87
          (PATHFIGURE
            (PATH
              (PT 93800 656300)
              (PT 218800 0)
              (PT 375000 468800)
              (PT 531300 0)
              (PT 656300 656300))))
        (CHARACTER 88
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 500000 0)))
          (PATHFIGURE
            (PATH
              (PT 500000 656300)
              (PT 125000 0))))
        (CHARACTER 89
          (PATHFIGURE
            (PATH
              (PT 62500 656300)
              (PT 281300 343800)
              (PT 500000 656300)))
          (PATHFIGURE
            (PATH
              (PT 281300 343800)
              (PT 281300 0))))
        (CHARACTER 90
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 500000 656300)
              (PT 125000 0)
              (PT 500000 0))))
        (CHARACTER 91
          (PATHFIGURE
            (PATH
              (PT 312500 781300)
              (PT 125000 781300)
              (PT 125000 -218800)
              (PT 312500 -218800))))
        (CHARACTER 92
          (PATHFIGURE
            (PATH
              (PT 125000 781300)
              (PT 562500 -218800))))
        (CHARACTER 93
          (PATHFIGURE
            (PATH
              (PT 125000 781300)
              (PT 312500 781300)
              (PT 312500 -218800)
              (PT 125000 -218800))))
        (CHARACTER 95
          (PATHFIGURE
            (PATH
              (PT 93800 -156300)
              (PT 593800 -156300))))
        (CHARACTER 96
          (PATHFIGURE
            (PATH
              (PT 62500 656300)
              (PT 187500 500000))))
        (CHARACTER 97
          (PATHFIGURE
            (PATH
              (PT 437500 437500)
              (PT 437500 0)))
          (PATHFIGURE
            (PATH
              (PT 437500 343800)
              (PT 375000 406300)
              (PT 312500 437500)
              (PT 218800 437500)
              (PT 156300 406300)
              (PT 93800 343800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 218800 0)
              (PT 312500 0)
              (PT 375000 31300)
              (PT 437500 93800))))
        (CHARACTER 98
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 343800)
              (PT 187500 406300)
              (PT 250000 437500)
              (PT 343800 437500)
              (PT 406300 406300)
              (PT 468800 343800)
              (PT 468800 93800)
              (PT 406300 31300)
              (PT 343800 0)
              (PT 250000 0)
              (PT 187500 31300)
              (PT 125000 93800))))
        (CHARACTER 99
          (PATHFIGURE
            (PATH
              (PT 437500 343800)
              (PT 375000 406300)
              (PT 312500 437500)
              (PT 218800 437500)
              (PT 156300 406300)
              (PT 93800 343800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 218800 0)
              (PT 312500 0)
              (PT 375000 31300)
              (PT 437500 93800))))
        (CHARACTER 100
          (PATHFIGURE
            (PATH
              (PT 437500 656300)
              (PT 437500 0)))
          (PATHFIGURE
            (PATH
              (PT 437500 343800)
              (PT 375000 406300)
              (PT 312500 437500)
              (PT 218800 437500)
              (PT 156300 406300)
              (PT 93800 343800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 218800 0)
              (PT 312500 0)
              (PT 375000 31300)
              (PT 437500 93800))))
        (CHARACTER 101
          (PATHFIGURE
            (PATH
              (PT 93800 218800)
              (PT 437500 218800)
              (PT 437500 312500)
              (PT 406300 375000)
              (PT 343800 437500)
              (PT 218800 437500)
              (PT 156300 406300)
              (PT 93800 343800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 218800 0)
              (PT 343800 0)
              (PT 437500 62500))))
        (CHARACTER 102
          (PATHFIGURE
            (PATH
              (PT 343800 656300)
              (PT 250000 656300)
              (PT 187500 625000)
              (PT 156300 531300)
              (PT 156300 0)))
          (PATHFIGURE
            (PATH
              (PT 62500 437500)
              (PT 312500 437500))))
        (CHARACTER 103
          (PATHFIGURE
            (PATH
              (PT 437500 437500)
              (PT 437500 -93800)
              (PT 406300 -187500)
              (PT 343800 -218800)
              (PT 218800 -218800)
              (PT 156300 -187500)))
          (PATHFIGURE
            (PATH
              (PT 437500 343800)
              (PT 375000 406300)
              (PT 312500 437500)
              (PT 218800 437500)
              (PT 156300 406300)
              (PT 93800 343800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 218800 0)
              (PT 312500 0)
              (PT 375000 31300)
              (PT 437500 93800))))
        (CHARACTER 104
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 312500)
              (PT 218800 406300)
              (PT 281300 437500)
              (PT 375000 437500)
              (PT 437500 375000)
              (PT 437500 0))))
        (CHARACTER 105
          (PATHFIGURE
            (PATH
              (PT 125000 437500)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 593800)
              (PT 93800 562500)
              (PT 125000 531300)
              (PT 156300 562500)
              (PT 125000 593800))))
        (CHARACTER 106
          (PATHFIGURE
            (PATH
              (PT 187500 437500)
              (PT 187500 -125000)
              (PT 156300 -187500)
              (PT 93800 -218800)
              (PT 31300 -218800)))
          (PATHFIGURE
            (PATH
              (PT 187500 593800)
              (PT 156300 562500)
              (PT 187500 531300)
              (PT 218800 562500)
              (PT 187500 593800))))
        (CHARACTER 107
          (PATHFIGURE
            (PATH
              (PT 93800 656300)
              (PT 93800 0)))
          (PATHFIGURE
            (PATH
              (PT 406300 437500)
              (PT 93800 156300)))
          (PATHFIGURE
            (PATH
              (PT 218800 250000)
              (PT 437500 0))))
        (CHARACTER 108
          (PATHFIGURE
            (PATH
              (PT 125000 656300)
              (PT 125000 0))))
        (CHARACTER 109
          (PATHFIGURE
            (PATH
              (PT 125000 437500)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 312500)
              (PT 187500 406300)
              (PT 250000 437500)
              (PT 312500 406300)
              (PT 406300 312500)
              (PT 406300 0)))
          (PATHFIGURE
            (PATH
              (PT 406300 312500)
              (PT 468800 406300)
              (PT 531300 437500)
              (PT 593800 406300)
              (PT 687500 312500)
              (PT 687500 0))))
        (CHARACTER 110
          (PATHFIGURE
            (PATH
              (PT 125000 437500)
              (PT 125000 0)))
          (PATHFIGURE
            (PATH
              (PT 125000 312500)
              (PT 218800 406300)
              (PT 281300 437500)
              (PT 375000 437500)
              (PT 437500 375000)
              (PT 437500 0))))
        (CHARACTER 111
          (PATHFIGURE
            (PATH
              (PT 218800 437500)
              (PT 156300 406300)
              (PT 93800 343800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 218800 0)
              (PT 343800 0)
              (PT 406300 31300)
              (PT 468800 93800)
              (PT 468800 343800)
              (PT 406300 406300)
              (PT 343800 437500)
              (PT 218800 437500))))
        (CHARACTER 112
          (PATHFIGURE
            (PATH
              (PT 125000 437500)
              (PT 125000 -218800)))
          (PATHFIGURE
            (PATH
              (PT 125000 343800)
              (PT 187500 406300)
              (PT 250000 437500)
              (PT 343800 437500)
              (PT 406300 406300)
              (PT 468800 343800)
              (PT 468800 93800)
              (PT 406300 31300)
              (PT 343800 0)
              (PT 250000 0)
              (PT 187500 31300)
              (PT 125000 93800))))
        (CHARACTER 113
          (PATHFIGURE
            (PATH
              (PT 437500 437500)
              (PT 437500 -218800)))
          (PATHFIGURE
            (PATH
              (PT 437500 343800)
              (PT 375000 406300)
              (PT 312500 437500)
              (PT 218800 437500)
              (PT 156300 406300)
              (PT 93800 343800)
              (PT 93800 93800)
              (PT 156300 31300)
              (PT 218800 0)
              (PT 312500 0)
              (PT 375000 31300)
              (PT 437500 93800))))
        (CHARACTER 114
          (PATHFIGURE
            (PATH
              (PT 62500 437500)
              (PT 62500 0)))
          (PATHFIGURE
            (PATH
              (PT 62500 250000)
              (PT 125000 375000)
              (PT 187500 437500)
              (PT 312500 437500))))
        (CHARACTER 115
          (PATHFIGURE
            (PATH
              (PT 375000 343800)
              (PT 312500 437500)
              (PT 156300 437500)
              (PT 93800 375000)
              (PT 93800 312500)
              (PT 156300 250000)
              (PT 312500 187500)
              (PT 375000 125000)
              (PT 375000 62500)
              (PT 312500 0)
              (PT 156300 0)
              (PT 93800 62500))))
        (CHARACTER 116
          (PATHFIGURE
            (PATH
              (PT 156300 656300)
              (PT 156300 93800)
              (PT 187500 31300)
              (PT 250000 0)
              (PT 312500 0)))
          (PATHFIGURE
            (PATH
              (PT 62500 437500)
              (PT 281300 437500))))
        (CHARACTER 117
          (PATHFIGURE
            (PATH
              (PT 125000 437500)
              (PT 125000 125000)
              (PT 187500 31300)
              (PT 281300 0)
              (PT 343800 0)
              (PT 437500 62500)))
          (PATHFIGURE
            (PATH
              (PT 437500 437500)
              (PT 437500 0))))
        (CHARACTER 118
          (PATHFIGURE
            (PATH
              (PT 62500 437500)
              (PT 250000 0)
              (PT 437500 437500))))
        (CHARACTER 119
          (PATHFIGURE
            (PATH
              (PT 93800 437500)
              (PT 218800 0)
              (PT 343800 312500)
              (PT 468800 0)
              (PT 593800 437500))))
        (CHARACTER 120
          (PATHFIGURE
            (PATH
              (PT 93800 437500)
              (PT 406300 0)))
          (PATHFIGURE
            (PATH
              (PT 406300 437500)
              (PT 93800 0))))
        (CHARACTER 121
          (PATHFIGURE
            (PATH
              (PT 62500 437500)
              (PT 250000 0)))
          (PATHFIGURE
            (PATH
              (PT 437500 437500)
              (PT 250000 0)
              (PT 156300 -187500)
              (PT 93800 -218800)
              (PT 31300 -218800))))
        (CHARACTER 122
          (PATHFIGURE
            (PATH
              (PT 93800 437500)
              (PT 406300 437500)
              (PT 93800 0)
              (PT 406300 0))))
        (CHARACTER 124
          (PATHFIGURE
            (PATH
              (PT 125000 781300)
              (PT 125000 -218800))))
        (CHARACTER 126
          (PATHFIGURE
            (PATH
              (PT 156300 218800)
              (PT 218800 312500)
              (PT 312500 343800)
              (PT 437500 250000)
              (PT 531300 218800)
              (PT 593800 312500)))))
      (FONT FNT2 (NAME "T:H118W10")
        (FONTDESC
          (FONTSYMBOLREF FS1)
          (REFHEIGHT 2000)
          (REFWIDTH 1625)
          (POSITION (PT 0 0))
          (CHARGAP (E 1 -1))
          (LINESPACE (E 2 -1))
          (BAROFFSET (E 125 -3))
          (STROKEWIDTH (E 846667 -7))))
      (FONT FNT1 (NAME "T:H79W10")
        (FONTDESC
          (FONTSYMBOLREF FS1)
          (REFHEIGHT 2000)
          (REFWIDTH 1625)
          (POSITION (PT 0 0))
          (CHARGAP (E 1 -1))
          (LINESPACE (E 2 -1))
          (BAROFFSET (E 125 -3))
          (STROKEWIDTH (E 127 -3))))
      (TEXTSTYLE TS2 (FONTREF FNT2) (HEIGHT 300000) (JUSTIFY JUST_START))
      (TEXTSTYLE TS1 (FONTREF FNT1) (HEIGHT 200000) (JUSTIFY JUST_START)))
    (ZONEINFO
      (BOX (PT -15900 -15900) (PT 15900 15900))
      (HZONE 1 ZONE_ALPHA)
      (VZONE 1 ZONE_NUM))
    (STYLEINFO
      (STYLESIZE 50800))
    (TECHNOLOGY (NAME "ZEM_TT11")
      (MATERIALLIB)
      (LAYERSTACK
        (LAYER L1 (NAME "Top") (ID 1)
          (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER) (ALLOWROUTE) (ALLOWTEXT) (ALLOWFIGURE)) (VISIBLE)))
        (LAYER L2 (NAME "Bottom") (ID 2)
          (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER) (ALLOWROUTE) (ALLOWTEXT) (ALLOWFIGURE)) (VISIBLE)))
        (LAYER L51 (NAME "SilkTop") (ID 51)
          (LAYERDESC (LAYERUSAGE SILKSCREEN) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L52 (NAME "MaskTop") (ID 52)
          (LAYERDESC (LAYERUSAGE TOP_RESIST) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L53 (NAME "MaskBottom") (ID 53)
          (LAYERDESC (LAYERUSAGE BOTTOM_RESIST) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L54 (NAME "Border") (ID 54)
          (LAYERDESC (LAYERUSAGE DOCUMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L55 (NAME "DrillDrawing") (ID 55)
          (LAYERDESC (LAYERUSAGE DOCUMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L56 (NAME "silk.gbr") (ID 56)
          (LAYERDESC (LAYERUSAGE DOCUMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L0 (NAME "Layer0") (ID 0)
          (LAYERDESC (LAYERUSAGE UNLAYERED) (ALLOWS) (VISIBLE)))
        (LAYER L241 (NAME "Placement") (ID 241)
          (LAYERDESC (LAYERUSAGE PLACEMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L60 (NAME "Drill Draw 1") (ID 60)
          (LAYERDESC (LAYERUSAGE DRILL_DWG) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE)))
        (LAYER L70 (NAME "Drill Ident 1") (ID 70)
          (LAYERDESC (LAYERUSAGE DRILL_ID) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (VISIBLE))))
      (GLOBALLAYERS
        (GLBLAYER GL1 (NAME "Top") (ID 1) (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER) (ALLOWROUTE) (ALLOWTEXT) (ALLOWFIGURE)) (LAYERREF L1))
        (GLBLAYER GL2 (NAME "Bottom") (ID 2) (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER) (ALLOWROUTE) (ALLOWTEXT) (ALLOWFIGURE)) (LAYERREF L2))
        (GLBLAYER GL51 (NAME "SilkTop") (ID 51) (LAYERUSAGE SILKSCREEN) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L51))
        (GLBLAYER GL52 (NAME "MaskTop") (ID 52) (LAYERUSAGE TOP_RESIST) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L52))
        (GLBLAYER GL53 (NAME "MaskBottom") (ID 53) (LAYERUSAGE BOTTOM_RESIST) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L53))
        (GLBLAYER GL54 (NAME "Border") (ID 54) (LAYERUSAGE DOCUMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L54))
        (GLBLAYER GL55 (NAME "DrillDrawing") (ID 55) (LAYERUSAGE DOCUMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L55))
        (GLBLAYER GL56 (NAME "silk.gbr") (ID 56) (LAYERUSAGE DOCUMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L56))
        (GLBLAYER GL0 (NAME "Layer0") (ID 0) (LAYERUSAGE UNLAYERED) (ALLOWS) (LAYERREF L0))
        (GLBLAYER GL241 (NAME "Placement") (ID 241) (LAYERUSAGE PLACEMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L241))
        (GLBLAYER GL251 (NAME "Unassigned") (ID 251) (LAYERUSAGE DOCUMENT) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR) (ALLOWCOPPER) (ALLOWROUTE)))
        (GLBLAYER GL60 (NAME "Drill Draw 1") (ID 60) (LAYERUSAGE DRILL_DWG) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L60))
        (GLBLAYER GL70 (NAME "Drill Ident 1") (ID 70) (LAYERUSAGE DRILL_ID) (ALLOWS (ALLOWTEXT) (ALLOWFIGURE) (ALLOWHATCH) (ALLOWANNOTN) (ALLOWCONSTR)) (LAYERREF L70)))
      (PADCODELIB
        (PADSHAPE PS1
          (PADFINGER 300000 170000 170000 -90
            (FILLEDFIGURE
              (CIRCLE 25400 (PT 0 0)))))
        (PADSHAPE PS2
          (PADFINGER 260000 150000 150000 -90
            (FILLEDFIGURE
              (CIRCLE 25400 (PT 0 0)))))
        (PADSHAPE PS3
          (PADSQUARE 360000
            (FILLEDFIGURE
              (CIRCLE 25400 (PT 0 0)))))
        (PADSHAPE PS4
          (PADSQUARE 320000
            (FILLEDFIGURE
              (CIRCLE 25400 (PT 0 0)))))
        (PADSHAPE PS5
          (PADROUND 360000
            (FILLEDFIGURE
              (CIRCLE 360000 (PT 0 0)))))
        (PADSHAPE PS6
          (PADROUND 320000
            (FILLEDFIGURE
              (CIRCLE 320000 (PT 0 0)))))
        (PADSHAPE PS7
          (PADFINGER 280000 260000 260000 0
            (FILLEDFIGURE
              (CIRCLE 25400 (PT 0 0)))))
        (PADSHAPE PS8
          (PADFINGER 240000 240000 240000 0
            (FILLEDFIGURE
              (CIRCLE 25400 (PT 0 0)))))
        (PADSYMBOL PSYM9
          (SYMNAME "Custom 9")
          (PATHFIGURE
            (CIRCLE 100000 (PT 0 0)) (WIDTH 0))
          (PATHFIGURE
            (PATH
              (PT -180000 0)
              (PT 180000 0)) (WIDTH 40000))
          (PATHFIGURE
            (PATH
              (PT 0 -180000)
              (PT 0 180000)) (WIDTH 40000)))
        (PADSHAPE PS9
          (PADUSRDEF "Custom 9" 360000 0
            (PADNORMAL (PADBACK 0) (PADSYMREF PSYM9)
              (FILLEDFIGURE
                (CIRCLE 25400 (PT 0 0))))))
        (PADSHAPE PS10
          (PADROUND 200000
            (FILLEDFIGURE
              (CIRCLE 200000 (PT 0 0)))))
        (PADCODE PC0 (NAME "PC0")
          (PADCODEDESC
            (DRILL (NAME "Drill0") (DRILLSIZE 101600) (DRILLLETTER "A") (DRILLSYMBOL (NAME "SYMA")))
            (PADASSIGN PS1 (LAYERREF L52))
            (PADASSIGN PS2 (LAYERREF L1))))
        (PADCODE PC1 (NAME "PC1")
          (PADCODEDESC
            (PADASSIGN PS3 (LAYERREF L53))
            (PADASSIGN PS3 (LAYERREF L52))
            (PADASSIGN PS4 (LAYERREF L2))
            (PADASSIGN PS4 (LAYERREF L1))))
        (PADCODE PC2 (NAME "PC2")
          (PADCODEDESC
            (PADASSIGN PS5 (LAYERREF L53))
            (PADASSIGN PS5 (LAYERREF L52))
            (PADASSIGN PS6 (LAYERREF L2))
            (PADASSIGN PS6 (LAYERREF L1))))
        (PADCODE PC3 (NAME "PC3")
          (PADCODEDESC
            (PADASSIGN PS7 (LAYERREF L52))
            (PADASSIGN PS8 (LAYERREF L2))
            (PADASSIGN PS8 (LAYERREF L1))))
        (PADCODE PC4 (NAME "PC4")
          (PADCODEDESC
            (PADASSIGN PS9 (LAYERREF L1))))
        (PADCODE PC5 (NAME "PC5")
          (PADCODEDESC
            (DRILL (NAME "Drill1") (DRILLSIZE 76200) (DRILLLETTER "B") (DRILLSYMBOL (NAME "SYMB")))
            (PADASSIGN PS10 (LAYERREF L2))
            (PADASSIGN PS10 (LAYERREF L1)))))
      (TECHDESC
        (BOARDTECH "ZEM_TT11")
        (PACKTECH "Mixed")
        (PADTECH "ZEM_TT11")
        (TECHRULES
          (MEMORYROUTE MEM_NORM_AXIAL)
          (POWERROUTE PWR_PARALLEL)
          (LARGECOMP 1828800 914400)
          (PPPATHWIDTH 50800)
          (PPCLEARANCE 30480)
          (MITERING 63500 508000)
          (COMPROTN CR_INDEPENDENT 45)
          (COMPSWAP CS_MANUAL)
          (MINTRACKWIDTH 30480)
          (ACIDTRAP 90)
          (DRILLSEP 127000)
          (INNERPADSUPP PADSUP_PART)
          (PADOVERSIZE BY_PAD)
          (MINNECKLENGTH 1270000)
          (MINUNNECKLENGTH 1270000)
          (WIREBONDLIMS 0 0)
          (DRILLTOL 0)
          (TIEWIDTH 7620)
          (MAXTEARWIDTH 60960)
          (DRILLDRAW
            (FONTREF FNT1)
            (HEIGHT 101600)
            (POLARCOORD 76200 50)
            (DRILLPAD PAD_ANNULAR 101600 20320))
          (VIAHOLES))
        (SWAPLAYERLIST)
        (DRILLLAYERLIST
          (DRILLLAYER (LAYERRANGE L1 L2) (DRAWLAYER L60) (IDENTLAYER L70)))
        (TOPSURFLAYER L1)
        (BOTSURFLAYER L2)
        (TOPELECLAYER L1)
        (BOTELECLAYER L2)
        (DEFALTERNATE "wave" "reflow")
        (SYSTEMGRID 2540)
        (TRACKGRID 63500)
        (VIAGRID 127000)
        (WILDCARDNET (NAME "*") (ID 1) (VIAPADCODE PC5) (WCNWIDTH 30480 25400))))
    (ATTRLIB)
    (DISPLAYSETTINGS
      (LAYERDISPORDER TOP_TO_BOTTOM)
      (PPDISP PP_NEGATIVE)
      (PADDECLUTTER (E 2 0))
      (TEXTWIDHTRATIO (E 1 -1)))
    (SCREENSETTINGS
      (FREECONDANNOTEXT TRUE_TEXT)
      (COMPTEXT TRUE_TEXT)
      (SYMBOLTEXT TRUE_TEXT)
      (LINEWIDTHVISN SHOW_THICK)
      (FILLVISN SHOW_SOLID)
      (SPOTTYPE ROUND_SPOT))
    (COLORLIST
      (COLOR COL1 (ID 0) (RGB 1 0 0))
      (COLOR COL2 (ID 1) (RGB 255 0 0))
      (COLOR COL3 (ID 2) (RGB 0 255 0))
      (COLOR COL4 (ID 3) (RGB 0 0 248))
      (COLOR COL5 (ID 4) (RGB 0 255 255))
      (COLOR COL6 (ID 5) (RGB 255 255 0))
      (COLOR COL7 (ID 6) (RGB 255 0 255))
      (COLOR COL8 (ID 7) (RGB 255 255 255))
      (COLOR COL9 (ID 8) (RGB 255 189 128))
      (COLOR COL10 (ID 9) (RGB 180 0 0))
      (COLOR COL11 (ID 10) (RGB 255 197 0))
      (COLOR COL12 (ID 11) (RGB 255 152 8))
      (COLOR COL13 (ID 12) (RGB 255 175 0))
      (COLOR COL14 (ID 13) (RGB 255 129 20))
      (COLOR COL15 (ID 14) (RGB 255 106 34))
      (COLOR COL16 (ID 15) (RGB 255 83 49))
      (COLOR COL17 (ID 16) (RGB 148 99 45))
      (COLOR COL18 (ID 17) (RGB 17 255 126))
      (COLOR COL19 (ID 18) (RGB 32 255 105))
      (COLOR COL20 (ID 19) (RGB 50 255 84))
      (COLOR COL21 (ID 20) (RGB 69 255 65))
      (COLOR COL22 (ID 21) (RGB 89 255 47))
      (COLOR COL23 (ID 22) (RGB 110 255 30))
      (COLOR COL24 (ID 23) (RGB 132 255 16))
      (COLOR COL25 (ID 24) (RGB 189 128 255))
      (COLOR COL26 (ID 25) (RGB 0 125 255))
      (COLOR COL27 (ID 26) (RGB 0 0 200))
      (COLOR COL28 (ID 27) (RGB 70 70 255))
      (COLOR COL29 (ID 28) (RGB 0 154 255))
      (COLOR COL30 (ID 29) (RGB 0 29 255))
      (COLOR COL31 (ID 30) (RGB 0 62 255))
      (COLOR COL32 (ID 31) (RGB 0 94 255))
      (COLOR COL33 (ID 32) (RGB 166 0 239))
      (COLOR COL34 (ID 33) (RGB 160 160 255))
      (COLOR COL35 (ID 34) (RGB 175 175 255))
      (COLOR COL36 (ID 35) (RGB 200 200 255))
      (COLOR COL37 (ID 36) (RGB 0 230 226))
      (COLOR COL38 (ID 37) (RGB 170 170 190))
      (COLOR COL39 (ID 38) (RGB 0 181 254))
      (COLOR COL40 (ID 39) (RGB 0 207 241))
      (COLOR COL41 (ID 40) (RGB 184 99 117))
      (COLOR COL42 (ID 41) (RGB 230 230 200))
      (COLOR COL43 (ID 42) (RGB 240 240 240))
      (COLOR COL44 (ID 43) (RGB 255 255 150))
      (COLOR COL45 (ID 44) (RGB 155 255 4))
      (COLOR COL46 (ID 45) (RGB 177 255 0))
      (COLOR COL47 (ID 46) (RGB 199 255 0))
      (COLOR COL48 (ID 47) (RGB 221 255 0))
      (COLOR COL49 (ID 48) (RGB 255 128 189))
      (COLOR COL50 (ID 49) (RGB 100 100 100))
      (COLOR COL51 (ID 50) (RGB 115 115 115))
      (COLOR COL52 (ID 51) (RGB 150 150 150))
      (COLOR COL53 (ID 52) (RGB 180 180 180))
      (COLOR COL54 (ID 53) (RGB 120 120 150))
      (COLOR COL55 (ID 54) (RGB 0 190 120))
      (COLOR COL56 (ID 55) (RGB 0 130 0))
      (COLOR COL57 (ID 56) (RGB 255 204 255))
      (COLOR COL58 (ID 57) (RGB 241 237 0))
      (COLOR COL59 (ID 58) (RGB 255 217 0))
      (COLOR COL60 (ID 59) (RGB 0 255 190))
      (COLOR COL61 (ID 60) (RGB 0 255 169))
      (COLOR COL62 (ID 61) (RGB 4 255 148))
      (COLOR COL63 (ID 62) (RGB 0 251 209))
      (COLOR COL64 (ID 63) (RGB 0 0 0)))
    (COLORSETTINGS
      (FIGURECOL COL2 (COLORRULE BY_DEFAULT))
      (TEXTCOL COL2 (COLORRULE BY_DEFAULT))
      (PADCOL COL2)
      (VIACOL COL2)
      (TESTPTCOL COL2)
      (ERRORCOL COL2)
      (ROUTECOL COL2 (COLORRULE BY_DEFAULT))
      (WIREBONDCOL COL2 (COLORRULE BY_DEFAULT))
      (CONDUCTORCOL COL2 (COLORRULE BY_DEFAULT))
      (COVERGLAZECOL COL2 (COLORRULE BY_DEFAULT))
      (SHEETDIELCOL COL2 (COLORRULE BY_DEFAULT))
      (ANNOTNCOL COL2)
      (CONSTRCOL COL2)
      (HATCHCOL COL2)
      (CONNCOL COL6 (COLORRULE BY_DEFAULT))
      (WORLDVIEWCOL COL1)
      (GRIDPAPERCOL COL8)
      (OUTLINECOL COL8)
      (MATRIXCOL COL52)
      (CTRLAREACOL COL52)
      (LOCATECOL COL2)
      (GROUPCOL COL2)
      (SPECIALTREECOL COL2)
      (TEMPLATECOL COL2)
      (TOPCOMPFIGCOL COL57)
      (BOTCOMPFIGCOL COL14)
      (TOPATTRCOL COL2)
      (BOTATTRCOL COL2)
      (WILDCARDNETCOL
        (WILDCARDNETEXC COL2 "*")))
    (UNIT UN1
      (NAME "in")
      (UNITTYPE IMPERIAL)
      (UNITFACTOR (E 1 0))
      (UNITPLACES 3))
    (OPUNITS UN1)
    (IPUNITS UN1)
    (SYMBOL SYM1
      (SYMNAME "cpoint")
      (ALTERNATE "1")
      (SYMDESC
        (STDSYMBOL)
        (SYMFIG SD1 (SYMLAYER GL251)
          (PATHFIGURE
            (PATH (PT -2540000 -2540000) (PT 2540000 2540000))))
        (SYMFIG SD2 (SYMLAYER GL251)
          (PATHFIGURE
            (PATH (PT -2540000 2540000) (PT 2540000 -2540000))))))
    (SYMBOL SYM2
      (SYMNAME "ecpin")
      (ALTERNATE "1")
      (SYMDESC
        (STDSYMBOL)
        (SYMFIG SD1 (SYMLAYER GL1)
          (PATHFIGURE
            (PATH (PT 0 0) (PT -127000 -127000))))
        (SYMFIG SD2 (SYMLAYER GL2)
          (PATHFIGURE
            (PATH (PT 0 0) (PT -127000 -127000))))
        (SYMFIG SD3 (SYMLAYER GL251)
          (PATHFIGURE
            (PATH (PT 0 0) (PT -127000 -127000))))
        (SYMFIG SD4 (SYMLAYER GL1)
          (PATHFIGURE
            (PATH (PT -63500 0) (PT 0 0) (PT 0 -63500))))
        (SYMFIG SD5 (SYMLAYER GL2)
          (PATHFIGURE
            (PATH (PT -63500 0) (PT 0 0) (PT 0 -63500))))
        (SYMFIG SD6 (SYMLAYER GL251)
          (PATHFIGURE
            (PATH (PT -63500 0) (PT 0 0) (PT 0 -63500))))
        (SYMFIG SD7 (SYMLAYER GL1)
          (PATHFIGURE
            (CIRCLE 127000 (PT 0 0))))
        (SYMFIG SD8 (SYMLAYER GL2)
          (PATHFIGURE
            (CIRCLE 127000 (PT 0 0))))
        (SYMFIG SD9 (SYMLAYER GL251)
          (PATHFIGURE
            (CIRCLE 127000 (PT 0 0))))))
    (SYMBOL SYM3
      (SYMNAME "frompin")
      (ALTERNATE "1")
      (SYMDESC
        (STDSYMBOL)
        (SYMFIG SD1 (SYMLAYER GL1)
          (PATHFIGURE
            (CIRCLE 254000 (PT 0 0))))
        (SYMFIG SD2 (SYMLAYER GL2)
          (PATHFIGURE
            (CIRCLE 254000 (PT 0 0))))
        (SYMFIG SD3 (SYMLAYER GL251)
          (PATHFIGURE
            (CIRCLE 254000 (PT 0 0))))
        (SYMFIG SD4 (SYMLAYER GL1)
          (PATHFIGURE
            (PATH (PT -76200 0) (PT 76200 0))))
        (SYMFIG SD5 (SYMLAYER GL2)
          (PATHFIGURE
            (PATH (PT -76200 0) (PT 76200 0))))
        (SYMFIG SD6 (SYMLAYER GL251)
          (PATHFIGURE
            (PATH (PT -76200 0) (PT 76200 0))))))
    (SYMBOL SYM4
      (SYMNAME "topin")
      (ALTERNATE "1")
      (SYMDESC
        (STDSYMBOL)
        (SYMFIG SD1 (SYMLAYER GL1)
          (PATHFIGURE
            (CIRCLE 254000 (PT 0 0))))
        (SYMFIG SD2 (SYMLAYER GL2)
          (PATHFIGURE
            (CIRCLE 254000 (PT 0 0))))
        (SYMFIG SD3 (SYMLAYER GL251)
          (PATHFIGURE
            (CIRCLE 254000 (PT 0 0))))
        (SYMFIG SD4 (SYMLAYER GL1)
          (PATHFIGURE
            (PATH (PT -76200 0) (PT 76200 0))))
        (SYMFIG SD5 (SYMLAYER GL2)
          (PATHFIGURE
            (PATH (PT -76200 0) (PT 76200 0))))
        (SYMFIG SD6 (SYMLAYER GL251)
          (PATHFIGURE
            (PATH (PT -76200 0) (PT 76200 0))))
        (SYMFIG SD7 (SYMLAYER GL1)
          (PATHFIGURE
            (PATH (PT 0 76200) (PT 0 -76200))))
        (SYMFIG SD8 (SYMLAYER GL2)
          (PATHFIGURE
            (PATH (PT 0 76200) (PT 0 -76200))))
        (SYMFIG SD9 (SYMLAYER GL251)
          (PATHFIGURE
            (PATH (PT 0 76200) (PT 0 -76200))))))
    (SYMBOL SYM5
      (SYMNAME "via")
      (ALTERNATE "1")
      (SYMDESC
        (STDSYMBOL)))
    (CATEGORY CAT1 (NAME "othe"))
    (CATEGORY CAT2 (NAME "pseu"))
    (PACKAGE PAC1
      (NAME "R0805")
      (PACKDESC
        (SYMNAME "R0805")
        (LEADFORM SMD)
        (PACKTERM T1 (NAME "1") (ID 1))
        (PACKTERM T2 (NAME "2") (ID 2))))
    (PART PRT1
      (NAME "10K")
      (PARTDESC
        (DESCRIPTION "10K")
        (DETAILNAME "10K")
        (PREFIX "R")
        (PACKREF PAC1)
        (CATREF CAT1)
        (TRACKRESTRICT RESTRICT_NONE)
        (VIARESTRICT RESTRICT_NONE)
        (PARTTERM T1 (ID 1))
        (PARTTERM T2 (ID 2))))
    (PACKAGE PAC2
      (NAME "DIL8")
      (PACKDESC
        (SYMNAME "DIL8")
        (LEADFORM THRU)
        (PACKTERM T1 (NAME "1") (ID 1))
        (PACKTERM T2 (NAME "2") (ID 2))
        (PACKTERM T3 (NAME "3") (ID 3))
        (PACKTERM T4 (NAME "4") (ID 4))
        (PACKTERM T5 (NAME "5") (ID 5))
        (PACKTERM T6 (NAME "6") (ID 6))
        (PACKTERM T7 (NAME "7") (ID 7))
        (PACKTERM T8 (NAME "8") (ID 8))))
    (PART PRT2
      (NAME "NE555")
      (PARTDESC
        (DESCRIPTION "NE555")
        (DETAILNAME "NE555")
        (PREFIX "U")
        (PACKREF PAC2)
        (CATREF CAT1)
        (TRACKRESTRICT RESTRICT_NONE)
        (VIARESTRICT RESTRICT_NONE)
        (PARTTERM T1 (ID 1))
        (PARTTERM T2 (ID 2))
        (PARTTERM T3 (ID 3))
        (PARTTERM T4 (ID 4))
        (PARTTERM T5 (ID 5))
        (PARTTERM T6 (ID 6))
        (PARTTERM T7 (ID 7))
        (PARTTERM T8 (ID 8))))
    (PACKAGE PAC3
      (NAME "CONN2")
      (PACKDESC
        (SYMNAME "CONN2")
        (LEADFORM THRU)
        (PACKTERM T1 (NAME "1") (ID 1))
        (PACKTERM T2 (NAME "2") (ID 2))))
    (PART PRT3
      (NAME "HEADER-2")
      (PARTDESC
        (DESCRIPTION "HEADER-2")
        (DETAILNAME "HEADER-2")
        (PREFIX "J")
        (PACKREF PAC3)
        (CATREF CAT1)
        (TRACKRESTRICT RESTRICT_NONE)
        (VIARESTRICT RESTRICT_NONE)
        (PARTTERM T1 (ID 1))
        (PARTTERM T2 (ID 2))))
    (PACKAGE PAC4
      (NAME "FID")
      (PACKDESC
        (SYMNAME "FID")
        (LEADFORM SMD)
        (PACKTERM T1 (NAME "1") (ID 1))))
    (PART PRT4
      (NAME "FIDUCIAL")
      (PARTDESC
        (DESCRIPTION "FIDUCIAL")
        (DETAILNAME "FIDUCIAL")
        (PREFIX "FD")
        (PACKREF PAC4)
        (CATREF CAT1)
        (TRACKRESTRICT RESTRICT_NONE)
        (VIARESTRICT RESTRICT_NONE)
        (PARTTERM T1 (ID 1))))
    (PACKALT ALT1
      (NAME "R0805")
      (PACKREF PAC1)
      (PACKALTDESC
        (BOX (PT -375240 -195240) (PT 375240 195240))
        (INSERTDATA)
        (SYMDATA
          (SYMFIG SD1 (SYMLAYER GL51)
            (PATHFIGURE
              (PATH
                (PT -360000 -180000)
                (PT 360000 -180000)
                (PT 360000 180000)
                (PT -360000 180000)
                (PT -360000 -180000)) (WIDTH 30480))))
        (PACKALTTERM T1 (ID 1) (POSITION (PT -200000 0)) (PADCODEREF PC0))
        (PACKALTTERM T2 (ID 2) (POSITION (PT 200000 0)) (PADCODEREF PC0))))
    (PACKALT ALT2
      (NAME "DIL8")
      (PACKREF PAC2)
      (PACKALTDESC
        (BOX (PT -1015240 -915240) (PT 1015240 915240))
        (INSERTDATA)
        (SYMDATA
          (SYMFIG SD1 (SYMLAYER GL51)
            (PATHFIGURE
              (PATH
                (PT -1000000 -900000)
                (PT 1000000 -900000)
                (PT 1000000 900000)
                (PT -1000000 900000)
                (PT -1000000 -900000)) (WIDTH 30480))))
        (PACKALTTERM T1 (ID 1) (POSITION (PT -762000 -762000)) (PADCODEREF PC1))
        (PACKALTTERM T2 (ID 2) (POSITION (PT -254000 -762000)) (PADCODEREF PC2))
        (PACKALTTERM T3 (ID 3) (POSITION (PT 254000 -762000)) (PADCODEREF PC2))
        (PACKALTTERM T4 (ID 4) (POSITION (PT 762000 -762000)) (PADCODEREF PC2))
        (PACKALTTERM T5 (ID 5) (POSITION (PT -762000 762000)) (PADCODEREF PC2))
        (PACKALTTERM T6 (ID 6) (POSITION (PT -254000 762000)) (PADCODEREF PC2))
        (PACKALTTERM T7 (ID 7) (POSITION (PT 254000 762000)) (PADCODEREF PC2))
        (PACKALTTERM T8 (ID 8) (POSITION (PT 762000 762000)) (PADCODEREF PC2))))
    (PACKALT ALT3
      (NAME "CONN2")
      (PACKREF PAC3)
      (PACKALTDESC
        (BOX (PT -523240 -415240) (PT 523240 415240))
        (INSERTDATA)
        (SYMDATA
          (SYMFIG SD1 (SYMLAYER GL51)
            (PATHFIGURE
              (PATH
                (PT -508000 -400000)
                (PT 508000 -400000)
                (PT 508000 400000)
                (PT -508000 400000)
                (PT -508000 -400000)) (WIDTH 30480))))
        (PACKALTTERM T1 (ID 1) (POSITION (PT -254000 0)) (PADCODEREF PC3))
        (PACKALTTERM T2 (ID 2) (POSITION (PT 254000 0)) (PADCODEREF PC3))))
    (PACKALT ALT4
      (NAME "FID")
      (PACKREF PAC4)
      (PACKALTDESC
        (BOX (PT 0 0) (PT 0 0))
        (INSERTDATA)
        (SYMDATA)
        (PACKALTTERM T1 (ID 1) (POSITION (PT 0 0)) (PADCODEREF PC4))))
    (PACKAGE HPK1
      (NAME "HolePack1")
      (PACKDESC
        (SYMNAME "HolePack1")
        (LEADFORM THRU)
        (PACKTERM T1 (NAME "1") (ID 1))))
    (PART HP1
      (NAME "HolePart1")
      (PARTDESC
        (DESCRIPTION "HolePart1")
        (DETAILNAME "HolePart1")
        (PREFIX "M")
        (PACKREF HPK1)
        (CATREF CAT2)
        (TRACKRESTRICT RESTRICT_NONE)
        (VIARESTRICT RESTRICT_NONE)
        (PARTTERM T1 (ID 1))))
    (PACKALT MTG5
      (NAME "MTG5")
      (PACKREF HPK1)
      (PACKALTDESC
        (BOX (PT -500000 -500000) (PT 500000 500000))
        (INSERTDATA)
        (SYMDATA)
        (PACKALTTERM T1 (ID 1) (POSITION (PT 0 0)) (PADCODEREF PC5))))
    (COMPONENT C8
      (NAME "R8")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 10000000 6400000)))
      (BOX (PT 9820000 6040000) (PT 10180000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C7
      (NAME "R7")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 8800000 6400000)))
      (BOX (PT 8620000 6040000) (PT 8980000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C6
      (NAME "R6")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 7600000 6400000)))
      (BOX (PT 7420000 6040000) (PT 7780000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C5
      (NAME "R5")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 6400000 6400000)))
      (BOX (PT 6220000 6040000) (PT 6580000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C4
      (NAME "R4")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 5200000 6400000)))
      (BOX (PT 5020000 6040000) (PT 5380000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C3
      (NAME "R3")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 4000000 6400000)))
      (BOX (PT 3820000 6040000) (PT 4180000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C2
      (NAME "R2")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 2800000 6400000)))
      (BOX (PT 2620000 6040000) (PT 2980000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C1
      (NAME "R1")
      (COMPDEFN (PARTREF PRT1) (PACKALTREF ALT1))
      (LOCATION
        (ORIENTATION 90)
        (POSITION (PT 1600000 6400000)))
      (BOX (PT 1420000 6040000) (PT 1780000 6760000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C9
      (NAME "U1")
      (COMPDEFN (PARTREF PRT2) (PACKALTREF ALT2))
      (LOCATION
        (POSITION (PT 9200000 2000000)))
      (BOX (PT 8200000 1058000) (PT 10200000 2942000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2))
      (COMPPIN T3 (ID 3))
      (COMPPIN T4 (ID 4))
      (COMPPIN T5 (ID 5))
      (COMPPIN T6 (ID 6))
      (COMPPIN T7 (ID 7))
      (COMPPIN T8 (ID 8)))
    (COMPONENT C10
      (NAME "J1")
      (COMPDEFN (PARTREF PRT3) (PACKALTREF ALT3))
      (LOCATION
        (POSITION (PT 1600000 1600000)))
      (BOX (PT 1086000 1200000) (PT 2114000 2000000))
      (COMPPIN T1 (ID 1))
      (COMPPIN T2 (ID 2)))
    (COMPONENT C11
      (NAME "FD1")
      (COMPDEFN (PARTREF PRT4) (PACKALTREF ALT4))
      (LOCATION
        (POSITION (PT 11200000 8200000)))
      (BOX (PT 11200000 8200000) (PT 11200000 8200000))
      (COMPPIN T1 (ID 1)))
    (AREA A1 (NAME "Outline0")
      (AREATYPE BOARD_AREA)
      (AREASIDE BOTH_AREA)
      (AREAWEIGHT 100)
      (AREAHEIGHTS -1 -1)
      (FILLEDFIGURE
        (POLYGON
          (PT 0 0)
          (PT 0 9000000)
          (PT 12000000 9000000)
          (PT 12000000 0)
          (PT 0 0))
      (FILLTYPE CLEAR))
      (AREACOMPS)
      (FIXED)
      (KEEPIN))
    (BAREBOARD A1)
    (NET N1 (SIGNALREF S1)
      (NETJOINS
        (COMPPINREF T2 (COMPREF C10))
        (COMPPINREF T1 (COMPREF C10))
        (COMPPINREF T4 (COMPREF C9))
        (COMPPINREF T3 (COMPREF C9))
        (COMPPINREF T2 (COMPREF C9))
        (COMPPINREF T1 (COMPREF C9)))
      (JUNCPT JP1
        (POSITION (PT 10400000 600000)))
      (VIA V1
        (POSITION (PT 11500000 7200000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V2
        (POSITION (PT 11500000 6600000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V3
        (POSITION (PT 11500000 6000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V4
        (POSITION (PT 11500000 5400000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V5
        (POSITION (PT 11500000 4800000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V6
        (POSITION (PT 11500000 4200000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V7
        (POSITION (PT 11500000 3600000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V8
        (POSITION (PT 11500000 3000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V9
        (POSITION (PT 11500000 2400000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V10
        (POSITION (PT 11500000 1800000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V11
        (POSITION (PT 11500000 1200000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V12
        (POSITION (PT 500000 7200000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V13
        (POSITION (PT 500000 6600000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V14
        (POSITION (PT 500000 6000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V15
        (POSITION (PT 500000 5400000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V16
        (POSITION (PT 500000 4800000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V17
        (POSITION (PT 500000 4200000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V18
        (POSITION (PT 500000 3600000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V19
        (POSITION (PT 500000 3000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V20
        (POSITION (PT 500000 2400000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V21
        (POSITION (PT 500000 1800000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V22
        (POSITION (PT 500000 1200000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V23
        (POSITION (PT 10800000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V24
        (POSITION (PT 10200000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V25
        (POSITION (PT 9600000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V26
        (POSITION (PT 9000000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V27
        (POSITION (PT 8400000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V28
        (POSITION (PT 7800000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V29
        (POSITION (PT 7200000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V30
        (POSITION (PT 1200000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V31
        (POSITION (PT 600000 8500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V32
        (POSITION (PT 10800000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V33
        (POSITION (PT 10200000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V34
        (POSITION (PT 9600000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V35
        (POSITION (PT 9000000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V36
        (POSITION (PT 8400000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V37
        (POSITION (PT 7800000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V38
        (POSITION (PT 7200000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V39
        (POSITION (PT 6600000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V40
        (POSITION (PT 6000000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V41
        (POSITION (PT 5400000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V42
        (POSITION (PT 4800000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V43
        (POSITION (PT 4200000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V44
        (POSITION (PT 3600000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V45
        (POSITION (PT 3000000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V46
        (POSITION (PT 2400000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V47
        (POSITION (PT 1800000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V48
        (POSITION (PT 1200000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V49
        (POSITION (PT 600000 500000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V50
        (POSITION (PT 8000000 4000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V51
        (POSITION (PT 7200000 4000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V52
        (POSITION (PT 6400000 4000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V53
        (POSITION (PT 5600000 4000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V54
        (POSITION (PT 4800000 4000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (VIA V55
        (POSITION (PT 4000000 4000000))
        (PADCODEREF PC5)
        (LAYERRANGE L1 L2)
        (DROPVIA))
      (CONNECTION
        (JOINS
          (COMPPINREF T2 (COMPREF C10))
          (VIAREF V1)))
      (CONNECTION
        (JOINS
          (VIAREF V2)
          (VIAREF V1)))
      (CONNECTION
        (JOINS
          (VIAREF V3)
          (VIAREF V2)))
      (CONNECTION
        (JOINS
          (VIAREF V4)
          (VIAREF V3)))
      (CONNECTION
        (JOINS
          (VIAREF V5)
          (VIAREF V4)))
      (CONNECTION
        (JOINS
          (VIAREF V6)
          (VIAREF V5)))
      (CONNECTION
        (JOINS
          (VIAREF V7)
          (VIAREF V6)))
      (CONNECTION
        (JOINS
          (VIAREF V8)
          (VIAREF V7)))
      (CONNECTION
        (JOINS
          (VIAREF V9)
          (VIAREF V8)))
      (CONNECTION
        (JOINS
          (VIAREF V10)
          (VIAREF V9)))
      (CONNECTION
        (JOINS
          (VIAREF V11)
          (VIAREF V10)))
      (CONNECTION
        (JOINS
          (VIAREF V12)
          (VIAREF V11)))
      (CONNECTION
        (JOINS
          (VIAREF V13)
          (VIAREF V12)))
      (CONNECTION
        (JOINS
          (VIAREF V14)
          (VIAREF V13)))
      (CONNECTION
        (JOINS
          (VIAREF V15)
          (VIAREF V14)))
      (CONNECTION
        (JOINS
          (VIAREF V16)
          (VIAREF V15)))
      (CONNECTION
        (JOINS
          (VIAREF V17)
          (VIAREF V16)))
      (CONNECTION
        (JOINS
          (VIAREF V18)
          (VIAREF V17)))
      (CONNECTION
        (JOINS
          (VIAREF V19)
          (VIAREF V18)))
      (CONNECTION
        (JOINS
          (VIAREF V20)
          (VIAREF V19)))
      (CONNECTION
        (JOINS
          (VIAREF V21)
          (VIAREF V20)))
      (CONNECTION
        (JOINS
          (VIAREF V22)
          (VIAREF V21)))
      (CONNECTION
        (JOINS
          (VIAREF V23)
          (VIAREF V22)))
      (CONNECTION
        (JOINS
          (VIAREF V24)
          (VIAREF V23)))
      (CONNECTION
        (JOINS
          (VIAREF V25)
          (VIAREF V24)))
      (CONNECTION
        (JOINS
          (VIAREF V26)
          (VIAREF V25)))
      (CONNECTION
        (JOINS
          (VIAREF V27)
          (VIAREF V26)))
      (CONNECTION
        (JOINS
          (VIAREF V28)
          (VIAREF V27)))
      (CONNECTION
        (JOINS
          (VIAREF V29)
          (VIAREF V28)))
      (CONNECTION
        (JOINS
          (VIAREF V30)
          (VIAREF V29)))
      (CONNECTION
        (JOINS
          (VIAREF V31)
          (VIAREF V30)))
      (CONNECTION
        (JOINS
          (VIAREF V32)
          (VIAREF V31)))
      (CONNECTION
        (JOINS
          (VIAREF V33)
          (VIAREF V32)))
      (CONNECTION
        (JOINS
          (VIAREF V34)
          (VIAREF V33)))
      (CONNECTION
        (JOINS
          (VIAREF V35)
          (VIAREF V34)))
      (CONNECTION
        (JOINS
          (VIAREF V36)
          (VIAREF V35)))
      (CONNECTION
        (JOINS
          (VIAREF V37)
          (VIAREF V36)))
      (CONNECTION
        (JOINS
          (VIAREF V38)
          (VIAREF V37)))
      (CONNECTION
        (JOINS
          (VIAREF V39)
          (VIAREF V38)))
      (CONNECTION
        (JOINS
          (VIAREF V40)
          (VIAREF V39)))
      (CONNECTION
        (JOINS
          (VIAREF V41)
          (VIAREF V40)))
      (CONNECTION
        (JOINS
          (VIAREF V42)
          (VIAREF V41)))
      (CONNECTION
        (JOINS
          (VIAREF V43)
          (VIAREF V42)))
      (CONNECTION
        (JOINS
          (VIAREF V44)
          (VIAREF V43)))
      (CONNECTION
        (JOINS
          (VIAREF V45)
          (VIAREF V44)))
      (CONNECTION
        (JOINS
          (VIAREF V46)
          (VIAREF V45)))
      (CONNECTION
        (JOINS
          (VIAREF V47)
          (VIAREF V46)))
      (CONNECTION
        (JOINS
          (VIAREF V48)
          (VIAREF V47)))
      (CONNECTION
        (JOINS
          (VIAREF V49)
          (VIAREF V48)))
      (CONNECTION
        (JOINS
          (VIAREF V50)
          (VIAREF V49)))
      (CONNECTION
        (JOINS
          (VIAREF V51)
          (VIAREF V50)))
      (CONNECTION
        (JOINS
          (VIAREF V52)
          (VIAREF V51)))
      (CONNECTION
        (JOINS
          (VIAREF V53)
          (VIAREF V52)))
      (CONNECTION
        (JOINS
          (VIAREF V54)
          (VIAREF V53)))
      (CONNECTION
        (JOINS
          (VIAREF V55)
          (VIAREF V54)))
      (CONNECTION
        (JOINS
          (VIAREF V55)
          (COMPPINREF T1 (COMPREF C10))))
      (ROUTE
        (JOINS
          (COMPPINREF T1 (COMPREF C10))
          (JUNCPTREF JP1))
        (LAYERREF L1)
        (PATHFIGURE
          (PATH
            (PT 1346000 1600000)
            (PT 1600000 1600000)
            (PT 1600000 600000)
            (PT 10400000 600000)) (WIDTH 152400))))
      (COPPER NCU1
        (LAYERREF L2)
        (FILLEDFIGURE
          (POLYGON
            (PT 200000 200000)
            (PT 11800000 200000)
            (PT 11800000 8800000)
            (PT 200000 8800000))
          (CUTOUT
            (POLYGON
              (PT 1000000 1200000)
              (PT 2200000 1200000)
              (PT 2200000 2000000)
              (PT 1000000 2000000)))
          (CUTOUT
            (POLYGON
              (PT 2000307 2278960)
              (PT 5999693 2278960)
              (PT 6052961 2281229)
              (PT 6103389 2288876)
              (PT 6152990 2301471)
              (PT 6198000 2317576)
              (PT 6244333 2339306)
              (PT 6288312 2365473)
              (PT 6329511 2395822)
              (PT 6367541 2430066)
              (PT 6399465 2464887)
              (PT 6406977 2474076)
              (PT 6432649 2508878)
              (PT 6459101 2552687)
              (PT 6481131 2598877)
              (PT 6497101 2642685)
              (PT 6500724 2654629)
              (PT 6511123 2696606)
              (PT 6518326 2743334)
              (PT 6519524 2756629)
              (PT 6520947 2795242)
              (PT 6520102 2814707)
              (PT 6517794 2827621)
              (PT 6512212 2845243)
              (PT 6506663 2857130)
              (PT 6498987 2869586)
              (PT 6490864 2879887)
              (PT 6477635 2892797)
              (PT 6467137 2900664)
              (PT 6454488 2908036)
              (PT 6442476 2913288)
              (PT 6424723 2918436)
              (PT 6411757 2920426)
              (PT 6397126 2920965)
              (PT 6384058 2919934)
              (PT 6365964 2916103)
              (PT 6351062 2910661)
              (PT 6339383 2904709)
              (PT 6330414 2898987)
              (PT 6323159 2893468)
              (PT 6314374 2885493)
              (PT 6307203 2877635)
              (PT 6297181 2863770)
              (PT 6288659 2847345)
              (PT 6284181 2835025)
              (PT 6280799 2820780)
              (PT 6279265 2808079)
              (PT 6277438 2769165)
              (PT 6273335 2743139)
              (PT 6266446 2716621)
              (PT 6258860 2695421)
              (PT 6247363 2670552)
              (PT 6233484 2646930)
              (PT 6217356 2624781)
              (PT 6199135 2604320)
              (PT 6178997 2585744)
              (PT 6157134 2569231)
              (PT 6133758 2554940)
              (PT 6109094 2543010)
              (PT 6083379 2533554)
              (PT 6052068 2525711)
              (PT 6025361 2522056)
              (PT 5996854 2521040)
              (PT 2000307 2521040)
              (PT 1984840 2520036)
              (PT 1971950 2517703)
              (PT 1960548 2514387)
              (PT 1949527 2509969)
              (PT 1940067 2505102)
              (PT 1929042 2498009)
              (PT 1920714 2491390)
              (PT 1908610 2479286)
              (PT 1901991 2470958)
              (PT 1895508 2461009)
              (PT 1890035 2450482)
              (PT 1885613 2439452)
              (PT 1882299 2428059)
              (PT 1880116 2416388)
              (PT 1879087 2404558)
              (PT 1879223 2392675)
              (PT 1880521 2380881)
              (PT 1882970 2369262)
              (PT 1886547 2357940)
              (PT 1890035 2349518)
              (PT 1895513 2338982)
              (PT 1901997 2329035)
              (PT 1909424 2319770)
              (PT 1917717 2311285)
              (PT 1926817 2303641)
              (PT 1936606 2296937)
              (PT 1947013 2291220)
              (PT 1956786 2286992)
              (PT 1969253 2282973)
              (PT 1979663 2280732)
              (PT 1991451 2279313)))
          (CUTOUT
            (POLYGON
              (PT 8201227 2499600)
              (PT 10200105 2499692)
              (PT 10200400 2728669)
              (PT 10202304 2758688)
              (PT 10201563 2781015)
              (PT 10200400 2795331)
              (PT 10200308 3000105)
              (PT 9995331 3000400)
              (PT 9965312 3002304)
              (PT 9942985 3001563)
              (PT 9928669 3000400)
              (PT 9487331 3000400)
              (PT 9473015 3001563)
              (PT 9450688 3002304)
              (PT 9420669 3000400)
              (PT 8979331 3000400)
              (PT 8965015 3001563)
              (PT 8942688 3002304)
              (PT 8912669 3000400)
              (PT 8471331 3000400)
              (PT 8457015 3001563)
              (PT 8434688 3002304)
              (PT 8404669 3000400)
              (PT 8199895 3000308)
              (PT 8199600 2795331)
              (PT 8198437 2781015)
              (PT 8197696 2758688)
              (PT 8199600 2728669)
              (PT 8199600 2501227)
              (PT 8199775 2499775)))
          (CUTOUT
            (POLYGON
              (PT 800307 3294200)
              (PT 2999693 3294200)
              (PT 3047229 3295981)
              (PT 3097843 3303292)
              (PT 3146058 3315275)
              (PT 3194602 3332644)
              (PT 3239474 3353969)
              (PT 3282040 3379589)
              (PT 3321889 3409258)
              (PT 3358642 3442694)
              (PT 3387767 3474662)
              (PT 3394365 3482666)
              (PT 3420411 3517960)
              (PT 3443784 3556559)
              (PT 3448967 3566256)
              (PT 3468077 3607138)
              (PT 3484180 3652144)
              (PT 3495343 3695870)
              (PT 3497486 3706644)
              (PT 3503158 3744880)
              (PT 3504295 3757190)
              (PT 3505800 3800307)
              (PT 3505800 5799693)
              (PT 3504870 5813657)
              (PT 3502116 5827506)
              (PT 3499373 5836228)
              (PT 3495885 5844650)
              (PT 3489729 5855972)
              (PT 3484578 5863515)
              (PT 3478795 5870562)
              (PT 3469618 5879609)
              (PT 3462499 5885332)
              (PT 3454919 5890396)
              (PT 3443511 5896390)
              (PT 3435037 5899800)
              (PT 3426314 5902446)
              (PT 3413657 5904870)
              (PT 3396688 5905704)
              (PT 3385106 5904717)
              (PT 3373686 5902446)
              (PT 3362609 5898925)
              (PT 3347251 5891661)
              (PT 3337509 5885337)
              (PT 3327556 5877599)
              (PT 3318981 5873016)
              (PT 3309676 5870193)
              (PT 3300000 5869240)
              (PT 3290324 5870193)
              (PT 3281019 5873016)
              (PT 3272444 5877599)
              (PT 3261479 5886049)
              (PT 3246908 5894783)
              (PT 3236228 5899373)
              (PT 3225086 5902753)
              (PT 3216145 5904532)
              (PT 3207065 5905519)
              (PT 3194168 5905610)
              (PT 3185106 5904717)
              (PT 3176130 5903026)
              (PT 3155944 5897851)
              (PT 3146096 5897648)
              (PT 3136401 5899394)
              (PT 3127243 5903023)
              (PT 3118982 5908389)
              (PT 3111945 5915282)
              (PT 3106409 5923430)
              (PT 3102592 5932511)
              (PT 3100646 5942168)
              (PT 3100400 5947103)
              (PT 3100225 6300225)
              (PT 2895905 6300639)
              (PT 2891091 6301354)
              (PT 2881786 6304176)
              (PT 2857776 6317740)
              (PT 2841236 6324494)
              (PT 2822319 6329232)
              (PT 2803312 6331104)
              (PT 2791689 6330889)
              (PT 2782617 6329995)
              (PT 2769968 6327668)
              (PT 2758773 6324497)
              (PT 2742224 6317740)
              (PT 2718214 6304176)
              (PT 2708909 6301354)
              (PT 2704095 6300639)
              (PT 2499895 6300308)
              (PT 2499600 5947103)
              (PT 2498621 5937291)
              (PT 2495725 5927876)
              (PT 2491026 5919218)
              (PT 2484708 5911660)
              (PT 2481018 5908389)
              (PT 2472757 5903023)
              (PT 2463599 5899394)
              (PT 2453904 5897648)
              (PT 2444056 5897851)
              (PT 2423870 5903026)
              (PT 2414894 5904717)
              (PT 2405832 5905610)
              (PT 2392935 5905519)
              (PT 2383855 5904532)
              (PT 2374923 5902756)
              (PT 2363772 5899373)
              (PT 2353092 5894783)
              (PT 2338521 5886049)
              (PT 2327556 5877599)
              (PT 2318981 5873016)
              (PT 2309676 5870193)
              (PT 2300000 5869240)
              (PT 2290324 5870193)
              (PT 2281019 5873016)
              (PT 2272444 5877599)
              (PT 2262491 5885337)
              (PT 2253825 5891052)
              (PT 2244641 5895889)
              (PT 2233853 5900191)
              (PT 2223870 5903026)
              (PT 2207065 5905519)
              (PT 2195452 5905673)
              (PT 2186343 5904870)
              (PT 2172494 5902116)
              (PT 2163772 5899373)
              (PT 2155350 5895885)
              (PT 2145073 5890391)
              (PT 2127556 5877599)
              (PT 2118981 5873016)
              (PT 2109676 5870193)
              (PT 2100000 5869240)
              (PT 2090324 5870193)
              (PT 2081019 5873016)
              (PT 2072444 5877599)
              (PT 2055972 5889729)
              (PT 2045803 5895340)
              (PT 2033853 5900191)
              (PT 2017364 5904320)
              (PT 2003322 5905704)
              (PT 1986343 5904870)
              (PT 1974914 5902753)
              (PT 1960805 5898685)
              (PT 1951025 5897504)
              (PT 1946096 5897648)
              (PT 1936401 5899394)
              (PT 1927243 5903023)
              (PT 1918982 5908389)
              (PT 1911945 5915282)
              (PT 1908974 5919218)
              (PT 1904275 5927876)
              (PT 1901379 5937291)
              (PT 1900400 5947103)
              (PT 1900105 6300308)
              (PT 1695905 6300639)
              (PT 1691091 6301354)
              (PT 1681786 6304176)
              (PT 1657776 6317740)
              (PT 1641227 6324497)
              (PT 1630041 6327665)
              (PT 1621101 6329444)
              (PT 1608321 6330888)
              (PT 1596688 6331104)
              (PT 1577681 6329232)
              (PT 1558764 6324494)
              (PT 1542224 6317740)
              (PT 1518214 6304176)
              (PT 1508909 6301354)
              (PT 1504095 6300639)
              (PT 1299775 6300225)
              (PT 1299658 5700038)
              (PT 1301227 5699600)
              (PT 1449462 5699361)
              (PT 1454276 5698646)
              (PT 1463581 5695824)
              (PT 1472156 5691240)
              (PT 1479672 5685072)
              (PT 1485840 5677556)
              (PT 1490424 5668981)
              (PT 1493246 5659676)
              (PT 1493961 5654862)
              (PT 1494200 5602865)
              (PT 1492637 5567762)
              (PT 1488301 5540162)
              (PT 1481047 5512192)
              (PT 1471087 5485067)
              (PT 1458516 5459049)
              (PT 1443456 5434389)
              (PT 1426051 5411324)
              (PT 1406469 5390075)
              (PT 1384899 5370849)
              (PT 1361547 5353829)
              (PT 1340951 5341484)
              (PT 1314933 5328913)
              (PT 1287808 5318953)
              (PT 1259838 5311699)
              (PT 1232238 5307363)
              (PT 1198968 5305834)
              (PT 800307 5305800)
              (PT 782636 5304320)
              (PT 766137 5300188)
              (PT 753092 5294783)
              (PT 745081 5290396)
              (PT 736485 5284578)
              (PT 729438 5278795)
              (PT 722914 5272402)
              (PT 713956 5261488)
              (PT 708953 5253834)
              (PT 704656 5245794)
              (PT 699809 5233853)
              (PT 697247 5225086)
              (PT 695470 5216155)
              (PT 694327 5204558)
              (PT 694481 5192935)
              (PT 696974 5176130)
              (PT 699809 5166147)
              (PT 704111 5155359)
              (PT 708948 5146175)
              (PT 714663 5137509)
              (PT 722401 5127556)
              (PT 726984 5118981)
              (PT 729807 5109676)
              (PT 730760 5100000)
              (PT 729807 5090324)
              (PT 726984 5081019)
              (PT 722401 5072444)
              (PT 714663 5062491)
              (PT 708948 5053825)
              (PT 704111 5044641)
              (PT 699809 5033853)
              (PT 696974 5023870)
              (PT 694481 5007065)
              (PT 694327 4995452)
              (PT 695131 4986334)
              (PT 697884 4972494)
              (PT 700627 4963772)
              (PT 704115 4955350)
              (PT 709609 4945073)
              (PT 722401 4927556)
              (PT 726984 4918981)
              (PT 729807 4909676)
              (PT 730760 4900000)
              (PT 729807 4890324)
              (PT 726984 4881019)
              (PT 722401 4872444)
              (PT 714663 4862491)
              (PT 708948 4853825)
              (PT 704115 4844650)
              (PT 700197 4835028)
              (PT 697247 4825086)
              (PT 695283 4814894)
              (PT 694327 4804558)
              (PT 694390 4794168)
              (PT 695283 4785106)
              (PT 696976 4776120)
              (PT 701072 4762618)
              (PT 704656 4754206)
              (PT 709604 4745081)
              (PT 724903 4723381)
              (PT 726984 4718981)
              (PT 729807 4709676)
              (PT 730760 4700000)
              (PT 729807 4690324)
              (PT 726984 4681019)
              (PT 722401 4672444)
              (PT 714663 4662491)
              (PT 708948 4653825)
              (PT 704115 4644650)
              (PT 700197 4635028)
              (PT 697247 4625086)
              (PT 695283 4614894)
              (PT 694327 4604558)
              (PT 694389 4594178)
              (PT 695283 4585106)
              (PT 696976 4576120)
              (PT 701072 4562618)
              (PT 704656 4554206)
              (PT 709604 4545081)
              (PT 724903 4523381)
              (PT 726984 4518981)
              (PT 729807 4509676)
              (PT 730760 4500000)
              (PT 729807 4490324)
              (PT 726984 4481019)
              (PT 722401 4472444)
              (PT 714663 4462491)
              (PT 708948 4453825)
              (PT 704115 4444650)
              (PT 700200 4435037)
              (PT 697554 4426314)
              (PT 695468 4416145)
              (PT 694389 4405822)
              (PT 694327 4395442)
              (PT 695283 4385106)
              (PT 696974 4376130)
              (PT 700630 4363762)
              (PT 704656 4354206)
              (PT 708953 4346166)
              (PT 714663 4337509)
              (PT 722401 4327556)
              (PT 726984 4318981)
              (PT 729807 4309676)
              (PT 730760 4300000)
              (PT 729807 4290324)
              (PT 726984 4281019)
              (PT 722401 4272444)
              (PT 714663 4262491)
              (PT 708948 4253825)
              (PT 704115 4244650)
              (PT 700200 4235037)
              (PT 697554 4226314)
              (PT 695468 4216145)
              (PT 694389 4205822)
              (PT 694327 4195452)
              (PT 695283 4185106)
              (PT 696974 4176130)
              (PT 700630 4163762)
              (PT 704656 4154206)
              (PT 708953 4146166)
              (PT 714663 4137509)
              (PT 722401 4127556)
              (PT 726984 4118981)
              (PT 729807 4109676)
              (PT 730760 4100000)
              (PT 729807 4090324)
              (PT 726984 4081019)
              (PT 722401 4072444)
              (PT 714663 4062491)
              (PT 708948 4053825)
              (PT 704115 4044650)
              (PT 700200 4035037)
              (PT 697554 4026314)
              (PT 695468 4016145)
              (PT 694389 4005822)
              (PT 694327 3995452)
              (PT 695283 3985106)
              (PT 696974 3976130)
              (PT 700630 3963762)
              (PT 704656 3954206)
              (PT 708953 3946166)
              (PT 714663 3937509)
              (PT 722401 3927556)
              (PT 726984 3918981)
              (PT 729807 3909676)
              (PT 730760 3900000)
              (PT 729807 3890324)
              (PT 726984 3881019)
              (PT 722401 3872444)
              (PT 714663 3862491)
              (PT 708948 3853825)
              (PT 704115 3844650)
              (PT 700200 3835037)
              (PT 697554 3826314)
              (PT 695468 3816145)
              (PT 694389 3805822)
              (PT 694296 3796678)
              (PT 695681 3782626)
              (PT 697554 3773686)
              (PT 700630 3763762)
              (PT 704656 3754206)
              (PT 708953 3746166)
              (PT 714663 3737509)
              (PT 722401 3727556)
              (PT 726984 3718981)
              (PT 729807 3709676)
              (PT 730760 3700000)
              (PT 729807 3690324)
              (PT 726984 3681019)
              (PT 722401 3672444)
              (PT 714663 3662491)
              (PT 708948 3653825)
              (PT 704115 3644650)
              (PT 700200 3635037)
              (PT 697554 3626314)
              (PT 695468 3616145)
              (PT 694389 3605822)
              (PT 694296 3596678)
              (PT 695681 3582626)
              (PT 697554 3573686)
              (PT 700630 3563762)
              (PT 704656 3554206)
              (PT 708953 3546166)
              (PT 714663 3537509)
              (PT 722401 3527556)
              (PT 726984 3518981)
              (PT 729807 3509676)
              (PT 730760 3500000)
              (PT 729807 3490324)
              (PT 726984 3481019)
              (PT 722401 3472444)
              (PT 714663 3462491)
              (PT 708948 3453825)
              (PT 704115 3444650)
              (PT 700197 3435028)
              (PT 697247 3425086)
              (PT 695283 3414894)
              (PT 694327 3404558)
              (PT 694389 3394178)
              (PT 695468 3383855)
              (PT 697554 3373686)
              (PT 700627 3363772)
              (PT 704115 3355350)
              (PT 708953 3346166)
              (PT 714668 3337501)
              (PT 721205 3329438)
              (PT 728494 3322062)
              (PT 736485 3315422)
              (PT 745081 3309604)
              (PT 754206 3304656)
              (PT 762618 3301072)
              (PT 773677 3297557)
              (PT 782636 3295680)))
          (CUTOUT
            (POLYGON
              (PT 3701227 5699600)
              (PT 4300225 5699775)
              (PT 4300225 6300225)
              (PT 4095905 6300639)
              (PT 4091091 6301354)
              (PT 4081786 6304176)
              (PT 4057776 6317740)
              (PT 4041227 6324497)
              (PT 4030041 6327665)
              (PT 4021101 6329444)
              (PT 4008321 6330888)
              (PT 3996688 6331104)
              (PT 3977681 6329232)
              (PT 3958764 6324494)
              (PT 3942224 6317740)
              (PT 3918214 6304176)
              (PT 3908909 6301354)
              (PT 3904095 6300639)
              (PT 3699775 6300225)
              (PT 3699600 5701227)
              (PT 3699775 5699775)))
          (CUTOUT
            (POLYGON
              (PT 4901227 5699600)
              (PT 5500225 5699775)
              (PT 5500225 6300225)
              (PT 5295905 6300639)
              (PT 5291091 6301354)
              (PT 5281786 6304176)
              (PT 5257776 6317740)
              (PT 5241227 6324497)
              (PT 5230041 6327665)
              (PT 5221101 6329444)
              (PT 5208321 6330888)
              (PT 5196688 6331104)
              (PT 5177681 6329232)
              (PT 5158764 6324494)
              (PT 5142224 6317740)
              (PT 5118214 6304176)
              (PT 5108909 6301354)
              (PT 5104095 6300639)
              (PT 4899775 6300225)
              (PT 4899600 5701227)
              (PT 4899775 5699775)))
          (CUTOUT
            (POLYGON
              (PT 6101227 5699600)
              (PT 6700225 5699775)
              (PT 6700225 6300225)
              (PT 6495905 6300639)
              (PT 6491091 6301354)
              (PT 6481786 6304176)
              (PT 6457776 6317740)
              (PT 6441227 6324497)
              (PT 6430041 6327665)
              (PT 6421101 6329444)
              (PT 6408321 6330888)
              (PT 6396688 6331104)
              (PT 6377681 6329232)
              (PT 6358764 6324494)
              (PT 6342224 6317740)
              (PT 6318214 6304176)
              (PT 6308909 6301354)
              (PT 6304095 6300639)
              (PT 6099775 6300225)
              (PT 6099600 5701227)
              (PT 6099775 5699775)))
          (CUTOUT
            (POLYGON
              (PT 7301227 5699600)
              (PT 7900225 5699775)
              (PT 7900225 6300225)
              (PT 7695905 6300639)
              (PT 7691091 6301354)
              (PT 7681786 6304176)
              (PT 7657776 6317740)
              (PT 7641227 6324497)
              (PT 7630041 6327665)
              (PT 7621101 6329444)
              (PT 7608321 6330888)
              (PT 7596688 6331104)
              (PT 7577681 6329232)
              (PT 7558764 6324494)
              (PT 7542224 6317740)
              (PT 7518214 6304176)
              (PT 7508909 6301354)
              (PT 7504095 6300639)
              (PT 7299775 6300225)
              (PT 7299600 5701227)
              (PT 7299775 5699775)))
          (CUTOUT
            (POLYGON
              (PT 8501227 5699600)
              (PT 9100225 5699775)
              (PT 9100225 6300225)
              (PT 8895905 6300639)
              (PT 8891091 6301354)
              (PT 8881786 6304176)
              (PT 8857776 6317740)
              (PT 8841227 6324497)
              (PT 8830041 6327665)
              (PT 8821101 6329444)
              (PT 8808321 6330888)
              (PT 8796688 6331104)
              (PT 8777681 6329232)
              (PT 8758764 6324494)
              (PT 8742224 6317740)
              (PT 8718214 6304176)
              (PT 8708909 6301354)
              (PT 8704095 6300639)
              (PT 8499775 6300225)
              (PT 8499600 5701227)
              (PT 8499775 5699775)))
          (CUTOUT
            (POLYGON
              (PT 9701227 5699600)
              (PT 10300225 5699775)
              (PT 10300225 6300225)
              (PT 10095905 6300639)
              (PT 10091091 6301354)
              (PT 10081786 6304176)
              (PT 10057776 6317740)
              (PT 10041227 6324497)
              (PT 10030041 6327665)
              (PT 10021101 6329444)
              (PT 10008321 6330888)
              (PT 9996688 6331104)
              (PT 9977681 6329232)
              (PT 9958764 6324494)
              (PT 9942224 6317740)
              (PT 9918214 6304176)
              (PT 9908909 6301354)
              (PT 9904095 6300639)
              (PT 9699775 6300225)
              (PT 9699600 5701227)
              (PT 9699775 5699775)))
          (CUTOUT
            (POLYGON
              (PT 1596688 6468896)
              (PT 1608321 6469112)
              (PT 1621110 6470558)
              (PT 1633696 6473250)
              (PT 1645958 6477163)
              (PT 1657776 6482260)
              (PT 1669039 6488490)
              (PT 1679636 6495794)
              (PT 1689467 6504101)
              (PT 1698436 6513332)
              (PT 1706457 6523398)
              (PT 1713452 6534201)
              (PT 1719356 6545638)
              (PT 1724109 6557599)
              (PT 1727668 6569968)
              (PT 1729996 6582626)
              (PT 1731073 6595452)
              (PT 1730888 6608321)
              (PT 1729442 6621110)
              (PT 1726750 6633696)
              (PT 1722837 6645958)
              (PT 1717740 6657776)
              (PT 1711510 6669039)
              (PT 1704206 6679636)
              (PT 1695899 6689467)
              (PT 1686668 6698436)
              (PT 1676602 6706457)
              (PT 1665799 6713452)
              (PT 1654362 6719356)
              (PT 1642401 6724109)
              (PT 1630032 6727668)
              (PT 1617374 6729996)
              (PT 1604548 6731073)
              (PT 1591679 6730888)
              (PT 1578890 6729442)
              (PT 1566304 6726750)
              (PT 1554042 6722837)
              (PT 1542224 6717740)
              (PT 1530961 6711510)
              (PT 1520364 6704206)
              (PT 1510533 6695899)
              (PT 1501564 6686668)
              (PT 1493543 6676602)
              (PT 1486548 6665799)
              (PT 1480644 6654362)
              (PT 1475891 6642401)
              (PT 1472332 6630032)
              (PT 1470004 6617374)
              (PT 1468927 6604548)
              (PT 1469112 6591679)
              (PT 1470558 6578890)
              (PT 1473250 6566304)
              (PT 1477163 6554042)
              (PT 1482260 6542224)
              (PT 1488490 6530961)
              (PT 1495794 6520364)
              (PT 1504101 6510533)
              (PT 1513332 6501564)
              (PT 1523398 6493543)
              (PT 1534201 6486548)
              (PT 1545638 6480644)
              (PT 1557599 6475891)
              (PT 1569968 6472332)
              (PT 1582626 6470004)))
          (CUTOUT
            (POLYGON
              (PT 2796688 6468896)
              (PT 2808321 6469112)
              (PT 2821110 6470558)
              (PT 2833696 6473250)
              (PT 2845958 6477163)
              (PT 2857776 6482260)
              (PT 2869039 6488490)
              (PT 2879636 6495794)
              (PT 2889467 6504101)
              (PT 2898436 6513332)
              (PT 2906457 6523398)
              (PT 2913452 6534201)
              (PT 2919356 6545638)
              (PT 2924109 6557599)
              (PT 2927668 6569968)
              (PT 2929996 6582626)
              (PT 2931073 6595452)
              (PT 2930888 6608321)
              (PT 2929442 6621110)
              (PT 2926750 6633696)
              (PT 2922837 6645958)
              (PT 2917740 6657776)
              (PT 2911510 6669039)
              (PT 2904206 6679636)
              (PT 2895899 6689467)
              (PT 2886668 6698436)
              (PT 2876602 6706457)
              (PT 2865799 6713452)
              (PT 2854362 6719356)
              (PT 2842401 6724109)
              (PT 2830032 6727668)
              (PT 2817374 6729996)
              (PT 2804548 6731073)
              (PT 2791679 6730888)
              (PT 2778890 6729442)
              (PT 2766304 6726750)
              (PT 2754042 6722837)
              (PT 2742224 6717740)
              (PT 2730961 6711510)
              (PT 2720364 6704206)
              (PT 2710533 6695899)
              (PT 2701564 6686668)
              (PT 2693543 6676602)
              (PT 2686548 6665799)
              (PT 2680644 6654362)
              (PT 2675891 6642401)
              (PT 2672332 6630032)
              (PT 2670004 6617374)
              (PT 2668927 6604548)
              (PT 2669112 6591679)
              (PT 2670558 6578890)
              (PT 2673250 6566304)
              (PT 2677163 6554042)
              (PT 2682260 6542224)
              (PT 2688490 6530961)
              (PT 2695794 6520364)
              (PT 2704101 6510533)
              (PT 2713332 6501564)
              (PT 2723398 6493543)
              (PT 2734201 6486548)
              (PT 2745638 6480644)
              (PT 2757599 6475891)
              (PT 2769968 6472332)
              (PT 2782626 6470004)))
          (CUTOUT
            (POLYGON
              (PT 3996688 6468896)
              (PT 4008321 6469112)
              (PT 4021110 6470558)
              (PT 4033696 6473250)
              (PT 4045958 6477163)
              (PT 4057776 6482260)
              (PT 4069039 6488490)
              (PT 4079636 6495794)
              (PT 4089467 6504101)
              (PT 4098436 6513332)
              (PT 4106457 6523398)
              (PT 4113452 6534201)
              (PT 4119356 6545638)
              (PT 4124109 6557599)
              (PT 4127668 6569968)
              (PT 4129996 6582626)
              (PT 4131073 6595452)
              (PT 4130888 6608321)
              (PT 4129442 6621110)
              (PT 4126750 6633696)
              (PT 4122837 6645958)
              (PT 4117740 6657776)
              (PT 4111510 6669039)
              (PT 4104206 6679636)
              (PT 4095899 6689467)
              (PT 4086668 6698436)
              (PT 4076602 6706457)
              (PT 4065799 6713452)
              (PT 4054362 6719356)
              (PT 4042401 6724109)
              (PT 4030032 6727668)
              (PT 4017374 6729996)
              (PT 4004548 6731073)
              (PT 3991679 6730888)
              (PT 3978890 6729442)
              (PT 3966304 6726750)
              (PT 3954042 6722837)
              (PT 3942224 6717740)
              (PT 3930961 6711510)
              (PT 3920364 6704206)
              (PT 3910533 6695899)
              (PT 3901564 6686668)
              (PT 3893543 6676602)
              (PT 3886548 6665799)
              (PT 3880644 6654362)
              (PT 3875891 6642401)
              (PT 3872332 6630032)
              (PT 3870004 6617374)
              (PT 3868927 6604548)
              (PT 3869112 6591679)
              (PT 3870558 6578890)
              (PT 3873250 6566304)
              (PT 3877163 6554042)
              (PT 3882260 6542224)
              (PT 3888490 6530961)
              (PT 3895794 6520364)
              (PT 3904101 6510533)
              (PT 3913332 6501564)
              (PT 3923398 6493543)
              (PT 3934201 6486548)
              (PT 3945638 6480644)
              (PT 3957599 6475891)
              (PT 3969968 6472332)
              (PT 3982626 6470004)))
          (CUTOUT
            (POLYGON
              (PT 5196688 6468896)
              (PT 5208321 6469112)
              (PT 5221110 6470558)
              (PT 5233696 6473250)
              (PT 5245958 6477163)
              (PT 5257776 6482260)
              (PT 5269039 6488490)
              (PT 5279636 6495794)
              (PT 5289467 6504101)
              (PT 5298436 6513332)
              (PT 5306457 6523398)
              (PT 5313452 6534201)
              (PT 5319356 6545638)
              (PT 5324109 6557599)
              (PT 5327668 6569968)
              (PT 5329996 6582626)
              (PT 5331073 6595452)
              (PT 5330888 6608321)
              (PT 5329442 6621110)
              (PT 5326750 6633696)
              (PT 5322837 6645958)
              (PT 5317740 6657776)
              (PT 5311510 6669039)
              (PT 5304206 6679636)
              (PT 5295899 6689467)
              (PT 5286668 6698436)
              (PT 5276602 6706457)
              (PT 5265799 6713452)
              (PT 5254362 6719356)
              (PT 5242401 6724109)
              (PT 5230032 6727668)
              (PT 5217374 6729996)
              (PT 5204548 6731073)
              (PT 5191679 6730888)
              (PT 5178890 6729442)
              (PT 5166304 6726750)
              (PT 5154042 6722837)
              (PT 5142224 6717740)
              (PT 5130961 6711510)
              (PT 5120364 6704206)
              (PT 5110533 6695899)
              (PT 5101564 6686668)
              (PT 5093543 6676602)
              (PT 5086548 6665799)
              (PT 5080644 6654362)
              (PT 5075891 6642401)
              (PT 5072332 6630032)
              (PT 5070004 6617374)
              (PT 5068927 6604548)
              (PT 5069112 6591679)
              (PT 5070558 6578890)
              (PT 5073250 6566304)
              (PT 5077163 6554042)
              (PT 5082260 6542224)
              (PT 5088490 6530961)
              (PT 5095794 6520364)
              (PT 5104101 6510533)
              (PT 5113332 6501564)
              (PT 5123398 6493543)
              (PT 5134201 6486548)
              (PT 5145638 6480644)
              (PT 5157599 6475891)
              (PT 5169968 6472332)
              (PT 5182626 6470004)))
          (CUTOUT
            (POLYGON
              (PT 6396688 6468896)
              (PT 6408321 6469112)
              (PT 6421110 6470558)
              (PT 6433696 6473250)
              (PT 6445958 6477163)
              (PT 6457776 6482260)
              (PT 6469039 6488490)
              (PT 6479636 6495794)
              (PT 6489467 6504101)
              (PT 6498436 6513332)
              (PT 6506457 6523398)
              (PT 6513452 6534201)
              (PT 6519356 6545638)
              (PT 6524109 6557599)
              (PT 6527668 6569968)
              (PT 6529996 6582626)
              (PT 6531073 6595452)
              (PT 6530888 6608321)
              (PT 6529442 6621110)
              (PT 6526750 6633696)
              (PT 6522837 6645958)
              (PT 6517740 6657776)
              (PT 6511510 6669039)
              (PT 6504206 6679636)
              (PT 6495899 6689467)
              (PT 6486668 6698436)
              (PT 6476602 6706457)
              (PT 6465799 6713452)
              (PT 6454362 6719356)
              (PT 6442401 6724109)
              (PT 6430032 6727668)
              (PT 6417374 6729996)
              (PT 6404548 6731073)
              (PT 6391679 6730888)
              (PT 6378890 6729442)
              (PT 6366304 6726750)
              (PT 6354042 6722837)
              (PT 6342224 6717740)
              (PT 6330961 6711510)
              (PT 6320364 6704206)
              (PT 6310533 6695899)
              (PT 6301564 6686668)
              (PT 6293543 6676602)
              (PT 6286548 6665799)
              (PT 6280644 6654362)
              (PT 6275891 6642401)
              (PT 6272332 6630032)
              (PT 6270004 6617374)
              (PT 6268927 6604548)
              (PT 6269112 6591679)
              (PT 6270558 6578890)
              (PT 6273250 6566304)
              (PT 6277163 6554042)
              (PT 6282260 6542224)
              (PT 6288490 6530961)
              (PT 6295794 6520364)
              (PT 6304101 6510533)
              (PT 6313332 6501564)
              (PT 6323398 6493543)
              (PT 6334201 6486548)
              (PT 6345638 6480644)
              (PT 6357599 6475891)
              (PT 6369968 6472332)
              (PT 6382626 6470004)))
          (CUTOUT
            (POLYGON
              (PT 7596688 6468896)
              (PT 7608321 6469112)
              (PT 7621110 6470558)
              (PT 7633696 6473250)
              (PT 7645958 6477163)
              (PT 7657776 6482260)
              (PT 7669039 6488490)
              (PT 7679636 6495794)
              (PT 7689467 6504101)
              (PT 7698436 6513332)
              (PT 7706457 6523398)
              (PT 7713452 6534201)
              (PT 7719356 6545638)
              (PT 7724109 6557599)
              (PT 7727668 6569968)
              (PT 7729996 6582626)
              (PT 7731073 6595452)
              (PT 7730888 6608321)
              (PT 7729442 6621110)
              (PT 7726750 6633696)
              (PT 7722837 6645958)
              (PT 7717740 6657776)
              (PT 7711510 6669039)
              (PT 7704206 6679636)
              (PT 7695899 6689467)
              (PT 7686668 6698436)
              (PT 7676602 6706457)
              (PT 7665799 6713452)
              (PT 7654362 6719356)
              (PT 7642401 6724109)
              (PT 7630032 6727668)
              (PT 7617374 6729996)
              (PT 7604548 6731073)
              (PT 7591679 6730888)
              (PT 7578890 6729442)
              (PT 7566304 6726750)
              (PT 7554042 6722837)
              (PT 7542224 6717740)
              (PT 7530961 6711510)
              (PT 7520364 6704206)
              (PT 7510533 6695899)
              (PT 7501564 6686668)
              (PT 7493543 6676602)
              (PT 7486548 6665799)
              (PT 7480644 6654362)
              (PT 7475891 6642401)
              (PT 7472332 6630032)
              (PT 7470004 6617374)
              (PT 7468927 6604548)
              (PT 7469112 6591679)
              (PT 7470558 6578890)
              (PT 7473250 6566304)
              (PT 7477163 6554042)
              (PT 7482260 6542224)
              (PT 7488490 6530961)
              (PT 7495794 6520364)
              (PT 7504101 6510533)
              (PT 7513332 6501564)
              (PT 7523398 6493543)
              (PT 7534201 6486548)
              (PT 7545638 6480644)
              (PT 7557599 6475891)
              (PT 7569968 6472332)
              (PT 7582626 6470004)))
          (CUTOUT
            (POLYGON
              (PT 8796688 6468896)
              (PT 8808321 6469112)
              (PT 8821110 6470558)
              (PT 8833696 6473250)
              (PT 8845958 6477163)
              (PT 8857776 6482260)
              (PT 8869039 6488490)
              (PT 8879636 6495794)
              (PT 8889467 6504101)
              (PT 8898436 6513332)
              (PT 8906457 6523398)
              (PT 8913452 6534201)
              (PT 8919356 6545638)
              (PT 8924109 6557599)
              (PT 8927668 6569968)
              (PT 8929996 6582626)
              (PT 8931073 6595452)
              (PT 8930888 6608321)
              (PT 8929442 6621110)
              (PT 8926750 6633696)
              (PT 8922837 6645958)
              (PT 8917740 6657776)
              (PT 8911510 6669039)
              (PT 8904206 6679636)
              (PT 8895899 6689467)
              (PT 8886668 6698436)
              (PT 8876602 6706457)
              (PT 8865799 6713452)
              (PT 8854362 6719356)
              (PT 8842401 6724109)
              (PT 8830032 6727668)
              (PT 8817374 6729996)
              (PT 8804548 6731073)
              (PT 8791679 6730888)
              (PT 8778890 6729442)
              (PT 8766304 6726750)
              (PT 8754042 6722837)
              (PT 8742224 6717740)
              (PT 8730961 6711510)
              (PT 8720364 6704206)
              (PT 8710533 6695899)
              (PT 8701564 6686668)
              (PT 8693543 6676602)
              (PT 8686548 6665799)
              (PT 8680644 6654362)
              (PT 8675891 6642401)
              (PT 8672332 6630032)
              (PT 8670004 6617374)
              (PT 8668927 6604548)
              (PT 8669112 6591679)
              (PT 8670558 6578890)
              (PT 8673250 6566304)
              (PT 8677163 6554042)
              (PT 8682260 6542224)
              (PT 8688490 6530961)
              (PT 8695794 6520364)
              (PT 8704101 6510533)
              (PT 8713332 6501564)
              (PT 8723398 6493543)
              (PT 8734201 6486548)
              (PT 8745638 6480644)
              (PT 8757599 6475891)
              (PT 8769968 6472332)
              (PT 8782626 6470004)))
          (CUTOUT
            (POLYGON
              (PT 9996688 6468896)
              (PT 10008321 6469112)
              (PT 10021110 6470558)
              (PT 10033696 6473250)
              (PT 10045958 6477163)
              (PT 10057776 6482260)
              (PT 10069039 6488490)
              (PT 10079636 6495794)
              (PT 10089467 6504101)
              (PT 10098436 6513332)
              (PT 10106457 6523398)
              (PT 10113452 6534201)
              (PT 10119356 6545638)
              (PT 10124109 6557599)
              (PT 10127668 6569968)
              (PT 10129996 6582626)
              (PT 10131073 6595452)
              (PT 10130888 6608321)
              (PT 10129442 6621110)
              (PT 10126750 6633696)
              (PT 10122837 6645958)
              (PT 10117740 6657776)
              (PT 10111510 6669039)
              (PT 10104206 6679636)
              (PT 10095899 6689467)
              (PT 10086668 6698436)
              (PT 10076602 6706457)
              (PT 10065799 6713452)
              (PT 10054362 6719356)
              (PT 10042401 6724109)
              (PT 10030032 6727668)
              (PT 10017374 6729996)
              (PT 10004548 6731073)
              (PT 9991679 6730888)
              (PT 9978890 6729442)
              (PT 9966304 6726750)
              (PT 9954042 6722837)
              (PT 9942224 6717740)
              (PT 9930961 6711510)
              (PT 9920364 6704206)
              (PT 9910533 6695899)
              (PT 9901564 6686668)
              (PT 9893543 6676602)
              (PT 9886548 6665799)
              (PT 9880644 6654362)
              (PT 9875891 6642401)
              (PT 9872332 6630032)
              (PT 9870004 6617374)
              (PT 9868927 6604548)
              (PT 9869112 6591679)
              (PT 9870558 6578890)
              (PT 9873250 6566304)
              (PT 9877163 6554042)
              (PT 9882260 6542224)
              (PT 9888490 6530961)
              (PT 9895794 6520364)
              (PT 9904101 6510533)
              (PT 9913332 6501564)
              (PT 9923398 6493543)
              (PT 9934201 6486548)
              (PT 9945638 6480644)
              (PT 9957599 6475891)
              (PT 9969968 6472332)
              (PT 9982626 6470004))))
        (SIGNALREF S1))
    (ANNOFIG AF2
      (LAYERREF L54)
      (PATHFIGURE
        (PATH
          (PT 400000 0)
          (PT 11600000 0)) (WIDTH 50800)))
    (ANNOFIG AF3
      (LAYERREF L54)
      (PATHFIGURE
        (OPENSHAPE (PT 11600000 0) (ARC (E 90 0) (PT 12000000 400000))) (WIDTH 50800)))
    (ANNOFIG AF4
      (LAYERREF L54)
      (PATHFIGURE
        (PATH
          (PT 12000000 400000)
          (PT 12000000 8600000)) (WIDTH 50800)))
    (ANNOFIG AF5
      (LAYERREF L54)
      (PATHFIGURE
        (OPENSHAPE (PT 12000000 8600000) (ARC (E 90 0) (PT 11600000 9000000))) (WIDTH 50800)))
    (ANNOFIG AF6
      (LAYERREF L54)
      (PATHFIGURE
        (PATH
          (PT 11600000 9000000)
          (PT 400000 9000000)) (WIDTH 50800)))
    (ANNOFIG AF7
      (LAYERREF L54)
      (PATHFIGURE
        (OPENSHAPE (PT 400000 9000000) (ARC (E 90 0) (PT 0 8600000))) (WIDTH 50800)))
    (ANNOFIG AF8
      (LAYERREF L54)
      (PATHFIGURE
        (PATH
          (PT 0 8600000)
          (PT 0 400000)) (WIDTH 50800)))
    (ANNOFIG AF9
      (LAYERREF L54)
      (PATHFIGURE
        (OPENSHAPE (PT 0 400000) (ARC (E 90 0) (PT 400000 0))) (WIDTH 50800)))
    (COPPER NCU10
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 1600000 6000000)
          (PT 1600000 4800000)
          (PT 2000000 4400000)
          (PT 2000000 3200000)) (WIDTH 50800)))
    (COPPER NCU11
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 2800000 6000000)
          (PT 2800000 4800000)
          (PT 3200000 4400000)
          (PT 3200000 3200000)) (WIDTH 50800)))
    (COPPER NCU12
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 4000000 6000000)
          (PT 4000000 4800000)
          (PT 4400000 4400000)
          (PT 4400000 3200000)) (WIDTH 50800)))
    (COPPER NCU13
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 5200000 6000000)
          (PT 5200000 4800000)
          (PT 5600000 4400000)
          (PT 5600000 3200000)) (WIDTH 50800)))
    (COPPER NCU14
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 6400000 6000000)
          (PT 6400000 4800000)
          (PT 6800000 4400000)
          (PT 6800000 3200000)) (WIDTH 50800)))
    (COPPER NCU15
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 7600000 6000000)
          (PT 7600000 4800000)
          (PT 8000000 4400000)
          (PT 8000000 3200000)) (WIDTH 50800)))
    (COPPER NCU16
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 8800000 6000000)
          (PT 8800000 4800000)
          (PT 9200000 4400000)
          (PT 9200000 3200000)) (WIDTH 50800)))
    (COPPER NCU17
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 10000000 6000000)
          (PT 10000000 4800000)
          (PT 10400000 4400000)
          (PT 10400000 3200000)) (WIDTH 50800)))
    (COPPER NCU18
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 800000 7200000)
          (PT 4000000 7200000)
          (PT 4400000 7600000)
          (PT 6000000 7600000)) (WIDTH 81280)))
    (COPPER NCU19
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 800000 7500000)
          (PT 4000000 7500000)
          (PT 4400000 7900000)
          (PT 6000000 7900000)) (WIDTH 81280)))
    (COPPER NCU20
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 800000 7800000)
          (PT 4000000 7800000)
          (PT 4400000 8200000)
          (PT 6000000 8200000)) (WIDTH 81280)))
    (COPPER NCU21
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 800000 8100000)
          (PT 4000000 8100000)
          (PT 4400000 8500000)
          (PT 6000000 8500000)) (WIDTH 81280)))
    (COPPER NCU22
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 800000 8400000)
          (PT 4000000 8400000)
          (PT 4400000 8800000)
          (PT 6000000 8800000)) (WIDTH 81280)))
    (COPPER NCU23
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 800000 8700000)
          (PT 4000000 8700000)
          (PT 4400000 9100000)
          (PT 6000000 9100000)) (WIDTH 81280)))
    (COPPER NCU24
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 600000 1000000)
          (PT 7600000 1000000)) (WIDTH 152400)))
    (COPPER NCU25
      (LAYERREF L1)
      (PATHFIGURE
        (OPENSHAPE (PT 7600000 1000000) (ARC (E 90 0) (PT 8200000 1600000))) (WIDTH 152400)))
    (COPPER NCU26
      (LAYERREF L1)
      (PATHFIGURE
        (PATH
          (PT 8200000 1600000)
          (PT 8200000 2400000)) (WIDTH 152400)))
    (COPPER NCU27
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 3400000)
          (PT 3000000 3400000)) (WIDTH 50800)))
    (COPPER NCU28
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 3000000 3400000) (ARC (E 90 0) (PT 3400000 3800000))) (WIDTH 50800)))
    (COPPER NCU29
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 3400000 3800000)
          (PT 3400000 5800000)) (WIDTH 50800)))
    (COPPER NCU30
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 3600000)
          (PT 2800000 3600000)) (WIDTH 50800)))
    (COPPER NCU31
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 2800000 3600000) (ARC (E 90 0) (PT 3200000 4000000))) (WIDTH 50800)))
    (COPPER NCU32
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 3200000 4000000)
          (PT 3200000 5800000)) (WIDTH 50800)))
    (COPPER NCU33
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 3800000)
          (PT 2600000 3800000)) (WIDTH 50800)))
    (COPPER NCU34
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 2600000 3800000) (ARC (E 90 0) (PT 3000000 4200000))) (WIDTH 50800)))
    (COPPER NCU35
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 3000000 4200000)
          (PT 3000000 5800000)) (WIDTH 50800)))
    (COPPER NCU36
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 4000000)
          (PT 2400000 4000000)) (WIDTH 50800)))
    (COPPER NCU37
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 2400000 4000000) (ARC (E 90 0) (PT 2800000 4400000))) (WIDTH 50800)))
    (COPPER NCU38
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 2800000 4400000)
          (PT 2800000 5800000)) (WIDTH 50800)))
    (COPPER NCU39
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 4200000)
          (PT 2200000 4200000)) (WIDTH 50800)))
    (COPPER NCU40
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 2200000 4200000) (ARC (E 90 0) (PT 2600000 4600000))) (WIDTH 50800)))
    (COPPER NCU41
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 2600000 4600000)
          (PT 2600000 5800000)) (WIDTH 50800)))
    (COPPER NCU42
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 4400000)
          (PT 2000000 4400000)) (WIDTH 50800)))
    (COPPER NCU43
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 2000000 4400000) (ARC (E 90 0) (PT 2400000 4800000))) (WIDTH 50800)))
    (COPPER NCU44
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 2400000 4800000)
          (PT 2400000 5800000)) (WIDTH 50800)))
    (COPPER NCU45
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 4600000)
          (PT 1800000 4600000)) (WIDTH 50800)))
    (COPPER NCU46
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 1800000 4600000) (ARC (E 90 0) (PT 2200000 5000000))) (WIDTH 50800)))
    (COPPER NCU47
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 2200000 5000000)
          (PT 2200000 5800000)) (WIDTH 50800)))
    (COPPER NCU48
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 4800000)
          (PT 1600000 4800000)) (WIDTH 50800)))
    (COPPER NCU49
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 1600000 4800000) (ARC (E 90 0) (PT 2000000 5200000))) (WIDTH 50800)))
    (COPPER NCU50
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 2000000 5200000)
          (PT 2000000 5800000)) (WIDTH 50800)))
    (COPPER NCU51
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 5000000)
          (PT 1400000 5000000)) (WIDTH 50800)))
    (COPPER NCU52
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 1400000 5000000) (ARC (E 90 0) (PT 1800000 5400000))) (WIDTH 50800)))
    (COPPER NCU53
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 1800000 5400000)
          (PT 1800000 5800000)) (WIDTH 50800)))
    (COPPER NCU54
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 800000 5200000)
          (PT 1200000 5200000)) (WIDTH 50800)))
    (COPPER NCU55
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 1200000 5200000) (ARC (E 90 0) (PT 1600000 5600000))) (WIDTH 50800)))
    (COPPER NCU56
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 1600000 5600000)
          (PT 1600000 5800000)) (WIDTH 50800)))
    (COPPER NCU57
      (LAYERREF L2)
      (PATHFIGURE
        (PATH
          (PT 2000000 2400000)
          (PT 6000000 2400000)) (WIDTH 81280)))
    (COPPER NCU58
      (LAYERREF L2)
      (PATHFIGURE
        (OPENSHAPE (PT 6000000 2400000) (ARC (E 90 0) (PT 6400000 2800000))) (WIDTH 81280)))
    (ANNOFIG AF59
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 1300000 6400000)
          (PT 1900000 6400000)
          (PT 1900000 7200000)
          (PT 1300000 7200000)
          (PT 1300000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R1")
      (LAYERREF L51)
      (POSITION (PT 1261870 7300000)))
    (ANNOFIG AF61
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 2500000 6400000)
          (PT 3100000 6400000)
          (PT 3100000 7200000)
          (PT 2500000 7200000)
          (PT 2500000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R2")
      (LAYERREF L51)
      (POSITION (PT 2461870 7300000)))
    (ANNOFIG AF63
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 3700000 6400000)
          (PT 4300000 6400000)
          (PT 4300000 7200000)
          (PT 3700000 7200000)
          (PT 3700000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R3")
      (LAYERREF L51)
      (POSITION (PT 3661870 7300000)))
    (ANNOFIG AF65
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 4900000 6400000)
          (PT 5500000 6400000)
          (PT 5500000 7200000)
          (PT 4900000 7200000)
          (PT 4900000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R4")
      (LAYERREF L51)
      (POSITION (PT 4861870 7300000)))
    (ANNOFIG AF67
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 6100000 6400000)
          (PT 6700000 6400000)
          (PT 6700000 7200000)
          (PT 6100000 7200000)
          (PT 6100000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R5")
      (LAYERREF L51)
      (POSITION (PT 6061870 7300000)))
    (ANNOFIG AF69
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 7300000 6400000)
          (PT 7900000 6400000)
          (PT 7900000 7200000)
          (PT 7300000 7200000)
          (PT 7300000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R6")
      (LAYERREF L51)
      (POSITION (PT 7261870 7300000)))
    (ANNOFIG AF71
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 8500000 6400000)
          (PT 9100000 6400000)
          (PT 9100000 7200000)
          (PT 8500000 7200000)
          (PT 8500000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R7")
      (LAYERREF L51)
      (POSITION (PT 8461870 7300000)))
    (ANNOFIG AF73
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 9700000 6400000)
          (PT 10300000 6400000)
          (PT 10300000 7200000)
          (PT 9700000 7200000)
          (PT 9700000 6400000)) (WIDTH 30480)))
    (COPPERTEXT TS1
      (STRING "R8")
      (LAYERREF L51)
      (POSITION (PT 9661870 7300000)))
    (ANNOFIG AF75
      (LAYERREF L51)
      (PATHFIGURE
        (PATH
          (PT 8000000 1200000)
          (PT 10800000 1200000)
          (PT 10800000 2800000)
          (PT 8000000 2800000)
          (PT 8000000 1200000)) (WIDTH 30480)))
    (ANNOFIG AF76
      (LAYERREF L51)
      (PATHFIGURE
        (OPENSHAPE (PT 8000000 1800000) (ARC (E 180 0) (PT 8000000 2200000))) (WIDTH 30480)))
    (COPPERTEXT TS2
      (STRING "KORVEL DEMO BOARD")
      (LAYERREF L51)
      (POSITION (PT -1029130 8050000)))
    (COPPERTEXT TS1
      (STRING "U1")
      (LAYERREF L51)
      (POSITION (PT 7858750 2900000)))
    (ANNOFIG AF79
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8438000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF80
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8318000 1238000)
          (PT 8558000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF81
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8438000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF82
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8318000 2762000)
          (PT 8558000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF83
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8946000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF84
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8826000 1238000)
          (PT 9066000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF85
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8946000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF86
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8826000 2762000)
          (PT 9066000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF87
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9454000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF88
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9334000 1238000)
          (PT 9574000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF89
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9454000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF90
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9334000 2762000)
          (PT 9574000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF91
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9962000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF92
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9842000 1238000)
          (PT 10082000 1238000)) (WIDTH 25400)))
    (ANNOFIG AF93
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9962000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF94
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9842000 2762000)
          (PT 10082000 2762000)) (WIDTH 25400)))
    (ANNOFIG AF95
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 1346000 1600000)) (WIDTH 25400)))
    (ANNOFIG AF96
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 1226000 1600000)
          (PT 1466000 1600000)) (WIDTH 25400)))
    (ANNOFIG AF97
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 1854000 1600000)) (WIDTH 25400)))
    (ANNOFIG AF98
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 1734000 1600000)
          (PT 1974000 1600000)) (WIDTH 25400)))
    (ANNOFIG AF99
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 600000 500000)) (WIDTH 25400)))
    (ANNOFIG AF100
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 480000 500000)
          (PT 720000 500000)) (WIDTH 25400)))
    (ANNOFIG AF101
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 1200000 500000)) (WIDTH 25400)))
    (ANNOFIG AF102
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 1080000 500000)
          (PT 1320000 500000)) (WIDTH 25400)))
    (ANNOFIG AF103
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 1800000 500000)) (WIDTH 25400)))
    (ANNOFIG AF104
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 1680000 500000)
          (PT 1920000 500000)) (WIDTH 25400)))
    (ANNOFIG AF105
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 2400000 500000)) (WIDTH 25400)))
    (ANNOFIG AF106
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 2280000 500000)
          (PT 2520000 500000)) (WIDTH 25400)))
    (ANNOFIG AF107
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 3000000 500000)) (WIDTH 25400)))
    (ANNOFIG AF108
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 2880000 500000)
          (PT 3120000 500000)) (WIDTH 25400)))
    (ANNOFIG AF109
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 3600000 500000)) (WIDTH 25400)))
    (ANNOFIG AF110
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 3480000 500000)
          (PT 3720000 500000)) (WIDTH 25400)))
    (ANNOFIG AF111
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 4200000 500000)) (WIDTH 25400)))
    (ANNOFIG AF112
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 4080000 500000)
          (PT 4320000 500000)) (WIDTH 25400)))
    (ANNOFIG AF113
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 4800000 500000)) (WIDTH 25400)))
    (ANNOFIG AF114
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 4680000 500000)
          (PT 4920000 500000)) (WIDTH 25400)))
    (ANNOFIG AF115
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 5400000 500000)) (WIDTH 25400)))
    (ANNOFIG AF116
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 5280000 500000)
          (PT 5520000 500000)) (WIDTH 25400)))
    (ANNOFIG AF117
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 6000000 500000)) (WIDTH 25400)))
    (ANNOFIG AF118
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 5880000 500000)
          (PT 6120000 500000)) (WIDTH 25400)))
    (ANNOFIG AF119
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 6600000 500000)) (WIDTH 25400)))
    (ANNOFIG AF120
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 6480000 500000)
          (PT 6720000 500000)) (WIDTH 25400)))
    (ANNOFIG AF121
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 7200000 500000)) (WIDTH 25400)))
    (ANNOFIG AF122
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7080000 500000)
          (PT 7320000 500000)) (WIDTH 25400)))
    (ANNOFIG AF123
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 7800000 500000)) (WIDTH 25400)))
    (ANNOFIG AF124
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7680000 500000)
          (PT 7920000 500000)) (WIDTH 25400)))
    (ANNOFIG AF125
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8400000 500000)) (WIDTH 25400)))
    (ANNOFIG AF126
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8280000 500000)
          (PT 8520000 500000)) (WIDTH 25400)))
    (ANNOFIG AF127
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9000000 500000)) (WIDTH 25400)))
    (ANNOFIG AF128
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8880000 500000)
          (PT 9120000 500000)) (WIDTH 25400)))
    (ANNOFIG AF129
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9600000 500000)) (WIDTH 25400)))
    (ANNOFIG AF130
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9480000 500000)
          (PT 9720000 500000)) (WIDTH 25400)))
    (ANNOFIG AF131
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 10200000 500000)) (WIDTH 25400)))
    (ANNOFIG AF132
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 10080000 500000)
          (PT 10320000 500000)) (WIDTH 25400)))
    (ANNOFIG AF133
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 10800000 500000)) (WIDTH 25400)))
    (ANNOFIG AF134
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 10680000 500000)
          (PT 10920000 500000)) (WIDTH 25400)))
    (ANNOFIG AF135
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 600000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF136
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 480000 8500000)
          (PT 720000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF137
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 1200000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF138
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 1080000 8500000)
          (PT 1320000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF139
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 7200000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF140
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7080000 8500000)
          (PT 7320000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF141
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 7800000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF142
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7680000 8500000)
          (PT 7920000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF143
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8400000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF144
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8280000 8500000)
          (PT 8520000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF145
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9000000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF146
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8880000 8500000)
          (PT 9120000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF147
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 9600000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF148
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9480000 8500000)
          (PT 9720000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF149
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 10200000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF150
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 10080000 8500000)
          (PT 10320000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF151
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 10800000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF152
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 10680000 8500000)
          (PT 10920000 8500000)) (WIDTH 25400)))
    (ANNOFIG AF153
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 1200000)) (WIDTH 25400)))
    (ANNOFIG AF154
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 1200000)
          (PT 620000 1200000)) (WIDTH 25400)))
    (ANNOFIG AF155
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 1800000)) (WIDTH 25400)))
    (ANNOFIG AF156
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 1800000)
          (PT 620000 1800000)) (WIDTH 25400)))
    (ANNOFIG AF157
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 2400000)) (WIDTH 25400)))
    (ANNOFIG AF158
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 2400000)
          (PT 620000 2400000)) (WIDTH 25400)))
    (ANNOFIG AF159
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 3000000)) (WIDTH 25400)))
    (ANNOFIG AF160
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 3000000)
          (PT 620000 3000000)) (WIDTH 25400)))
    (ANNOFIG AF161
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 3600000)) (WIDTH 25400)))
    (ANNOFIG AF162
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 3600000)
          (PT 620000 3600000)) (WIDTH 25400)))
    (ANNOFIG AF163
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 4200000)) (WIDTH 25400)))
    (ANNOFIG AF164
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 4200000)
          (PT 620000 4200000)) (WIDTH 25400)))
    (ANNOFIG AF165
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 4800000)) (WIDTH 25400)))
    (ANNOFIG AF166
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 4800000)
          (PT 620000 4800000)) (WIDTH 25400)))
    (ANNOFIG AF167
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 5400000)) (WIDTH 25400)))
    (ANNOFIG AF168
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 5400000)
          (PT 620000 5400000)) (WIDTH 25400)))
    (ANNOFIG AF169
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 6000000)) (WIDTH 25400)))
    (ANNOFIG AF170
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 6000000)
          (PT 620000 6000000)) (WIDTH 25400)))
    (ANNOFIG AF171
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF172
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 6600000)
          (PT 620000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF173
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 500000 7200000)) (WIDTH 25400)))
    (ANNOFIG AF174
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 380000 7200000)
          (PT 620000 7200000)) (WIDTH 25400)))
    (ANNOFIG AF175
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 1200000)) (WIDTH 25400)))
    (ANNOFIG AF176
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 1200000)
          (PT 11620000 1200000)) (WIDTH 25400)))
    (ANNOFIG AF177
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 1800000)) (WIDTH 25400)))
    (ANNOFIG AF178
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 1800000)
          (PT 11620000 1800000)) (WIDTH 25400)))
    (ANNOFIG AF179
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 2400000)) (WIDTH 25400)))
    (ANNOFIG AF180
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 2400000)
          (PT 11620000 2400000)) (WIDTH 25400)))
    (ANNOFIG AF181
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 3000000)) (WIDTH 25400)))
    (ANNOFIG AF182
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 3000000)
          (PT 11620000 3000000)) (WIDTH 25400)))
    (ANNOFIG AF183
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 3600000)) (WIDTH 25400)))
    (ANNOFIG AF184
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 3600000)
          (PT 11620000 3600000)) (WIDTH 25400)))
    (ANNOFIG AF185
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 4200000)) (WIDTH 25400)))
    (ANNOFIG AF186
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 4200000)
          (PT 11620000 4200000)) (WIDTH 25400)))
    (ANNOFIG AF187
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 4800000)) (WIDTH 25400)))
    (ANNOFIG AF188
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 4800000)
          (PT 11620000 4800000)) (WIDTH 25400)))
    (ANNOFIG AF189
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 5400000)) (WIDTH 25400)))
    (ANNOFIG AF190
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 5400000)
          (PT 11620000 5400000)) (WIDTH 25400)))
    (ANNOFIG AF191
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 6000000)) (WIDTH 25400)))
    (ANNOFIG AF192
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 6000000)
          (PT 11620000 6000000)) (WIDTH 25400)))
    (ANNOFIG AF193
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF194
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 6600000)
          (PT 11620000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF195
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 11500000 7200000)) (WIDTH 25400)))
    (ANNOFIG AF196
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 11380000 7200000)
          (PT 11620000 7200000)) (WIDTH 25400)))
    (ANNOFIG AF197
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 4000000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF198
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 3880000 4000000)
          (PT 4120000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF199
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 4800000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF200
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 4680000 4000000)
          (PT 4920000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF201
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 5600000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF202
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 5480000 4000000)
          (PT 5720000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF203
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 6400000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF204
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 6280000 4000000)
          (PT 6520000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF205
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 7200000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF206
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7080000 4000000)
          (PT 7320000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF207
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8000000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF208
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7880000 4000000)
          (PT 8120000 4000000)) (WIDTH 25400)))
    (ANNOFIG AF209
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 1600000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF210
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 1480000 6200000)
          (PT 1720000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF211
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 1600000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF212
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 1480000 6600000)
          (PT 1720000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF213
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 2800000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF214
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 2680000 6200000)
          (PT 2920000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF215
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 2800000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF216
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 2680000 6600000)
          (PT 2920000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF217
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 4000000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF218
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 3880000 6200000)
          (PT 4120000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF219
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 4000000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF220
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 3880000 6600000)
          (PT 4120000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF221
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 5200000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF222
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 5080000 6200000)
          (PT 5320000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF223
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 5200000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF224
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 5080000 6600000)
          (PT 5320000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF225
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 6400000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF226
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 6280000 6200000)
          (PT 6520000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF227
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 6400000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF228
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 6280000 6600000)
          (PT 6520000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF229
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 7600000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF230
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7480000 6200000)
          (PT 7720000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF231
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 7600000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF232
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 7480000 6600000)
          (PT 7720000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF233
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8800000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF234
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8680000 6200000)
          (PT 8920000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF235
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 8800000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF236
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 8680000 6600000)
          (PT 8920000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF237
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 10000000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF238
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9880000 6200000)
          (PT 10120000 6200000)) (WIDTH 25400)))
    (ANNOFIG AF239
      (LAYERREF L55)
      (PATHFIGURE
        (CIRCLE 80000 (PT 10000000 6600000)) (WIDTH 25400)))
    (ANNOFIG AF240
      (LAYERREF L55)
      (PATHFIGURE
        (PATH
          (PT 9880000 6600000)
          (PT 10120000 6600000)) (WIDTH 25400)))
    (COPPERTEXT TS1
      (STRING "DRILL 0.8 MM")
      (LAYERREF L55)
      (POSITION (PT 21230 300000)))
    (ANNOFIG AF242
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1300000 6400000)
          (PT 1900000 6400000)
          (PT 1900000 7200000)
          (PT 1300000 7200000)
          (PT 1300000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF243
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2500000 6400000)
          (PT 3100000 6400000)
          (PT 3100000 7200000)
          (PT 2500000 7200000)
          (PT 2500000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF244
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 3700000 6400000)
          (PT 4300000 6400000)
          (PT 4300000 7200000)
          (PT 3700000 7200000)
          (PT 3700000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF245
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 4900000 6400000)
          (PT 5500000 6400000)
          (PT 5500000 7200000)
          (PT 4900000 7200000)
          (PT 4900000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF246
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 6100000 6400000)
          (PT 6700000 6400000)
          (PT 6700000 7200000)
          (PT 6100000 7200000)
          (PT 6100000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF247
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 7300000 6400000)
          (PT 7900000 6400000)
          (PT 7900000 7200000)
          (PT 7300000 7200000)
          (PT 7300000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF248
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8500000 6400000)
          (PT 9100000 6400000)
          (PT 9100000 7200000)
          (PT 8500000 7200000)
          (PT 8500000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF249
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9700000 6400000)
          (PT 10300000 6400000)
          (PT 10300000 7200000)
          (PT 9700000 7200000)
          (PT 9700000 6400000)) (WIDTH 30480)))
    (ANNOFIG AF250
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1286870 7350000)
          (PT 1286870 7481260)
          (PT 1336870 7481260)
          (PT 1355630 7475000)
          (PT 1361870 7462500)
          (PT 1361870 7431260)
          (PT 1355630 7418760)
          (PT 1336870 7412500)
          (PT 1286870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF251
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1324370 7412500)
          (PT 1361870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF252
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1450630 7456260)
          (PT 1463130 7462500)
          (PT 1481890 7481260)
          (PT 1481890 7350000)) (WIDTH 25400)))
    (ANNOFIG AF253
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2486870 7350000)
          (PT 2486870 7481260)
          (PT 2536870 7481260)
          (PT 2555630 7475000)
          (PT 2561870 7462500)
          (PT 2561870 7431260)
          (PT 2555630 7418760)
          (PT 2536870 7412500)
          (PT 2486870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF254
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2524370 7412500)
          (PT 2561870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF255
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2638130 7450000)
          (PT 2644390 7468760)
          (PT 2663130 7481260)
          (PT 2688130 7481260)
          (PT 2706890 7468760)
          (PT 2713130 7450000)
          (PT 2713130 7431260)
          (PT 2706890 7418760)
          (PT 2638130 7350000)
          (PT 2713130 7350000)) (WIDTH 25400)))
    (ANNOFIG AF256
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 3686870 7350000)
          (PT 3686870 7481260)
          (PT 3736870 7481260)
          (PT 3755630 7475000)
          (PT 3761870 7462500)
          (PT 3761870 7431260)
          (PT 3755630 7418760)
          (PT 3736870 7412500)
          (PT 3686870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF257
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 3724370 7412500)
          (PT 3761870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF258
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 3838130 7481260)
          (PT 3913130 7481260)
          (PT 3875630 7431260)
          (PT 3894390 7431260)
          (PT 3906890 7425000)
          (PT 3913130 7412500)
          (PT 3913130 7381260)
          (PT 3906890 7362500)
          (PT 3888130 7350000)
          (PT 3863130 7350000)
          (PT 3844390 7356260)
          (PT 3838130 7368760)) (WIDTH 25400)))
    (ANNOFIG AF259
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 4886870 7350000)
          (PT 4886870 7481260)
          (PT 4936870 7481260)
          (PT 4955630 7475000)
          (PT 4961870 7462500)
          (PT 4961870 7431260)
          (PT 4955630 7418760)
          (PT 4936870 7412500)
          (PT 4886870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF260
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 4924370 7412500)
          (PT 4961870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF261
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 5094390 7350000)
          (PT 5094390 7481260)
          (PT 5031890 7393760)
          (PT 5119390 7393760)) (WIDTH 25400)))
    (ANNOFIG AF262
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 6086870 7350000)
          (PT 6086870 7481260)
          (PT 6136870 7481260)
          (PT 6155630 7475000)
          (PT 6161870 7462500)
          (PT 6161870 7431260)
          (PT 6155630 7418760)
          (PT 6136870 7412500)
          (PT 6086870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF263
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 6124370 7412500)
          (PT 6161870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF264
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 6306890 7481260)
          (PT 6244390 7481260)
          (PT 6238130 7425000)
          (PT 6256890 7437500)
          (PT 6281890 7437500)
          (PT 6300630 7431260)
          (PT 6313130 7412500)
          (PT 6313130 7381260)
          (PT 6300630 7362500)
          (PT 6281890 7350000)
          (PT 6256890 7350000)
          (PT 6238130 7362500)) (WIDTH 25400)))
    (ANNOFIG AF265
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 7286870 7350000)
          (PT 7286870 7481260)
          (PT 7336870 7481260)
          (PT 7355630 7475000)
          (PT 7361870 7462500)
          (PT 7361870 7431260)
          (PT 7355630 7418760)
          (PT 7336870 7412500)
          (PT 7286870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF266
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 7324370 7412500)
          (PT 7361870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF267
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 7506890 7462500)
          (PT 7488130 7481260)
          (PT 7463130 7481260)
          (PT 7444390 7468760)
          (PT 7438130 7443760)
          (PT 7438130 7381260)
          (PT 7444390 7362500)
          (PT 7463130 7350000)
          (PT 7488130 7350000)
          (PT 7506890 7362500)
          (PT 7513130 7381260)
          (PT 7513130 7393760)
          (PT 7506890 7412500)
          (PT 7488130 7425000)
          (PT 7463130 7425000)
          (PT 7444390 7412500)
          (PT 7438130 7393760)) (WIDTH 25400)))
    (ANNOFIG AF268
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8486870 7350000)
          (PT 8486870 7481260)
          (PT 8536870 7481260)
          (PT 8555630 7475000)
          (PT 8561870 7462500)
          (PT 8561870 7431260)
          (PT 8555630 7418760)
          (PT 8536870 7412500)
          (PT 8486870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF269
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8524370 7412500)
          (PT 8561870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF270
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8638130 7481260)
          (PT 8713130 7481260)
          (PT 8663130 7350000)) (WIDTH 25400)))
    (ANNOFIG AF271
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9686870 7350000)
          (PT 9686870 7481260)
          (PT 9736870 7481260)
          (PT 9755630 7475000)
          (PT 9761870 7462500)
          (PT 9761870 7431260)
          (PT 9755630 7418760)
          (PT 9736870 7412500)
          (PT 9686870 7412500)) (WIDTH 25400)))
    (ANNOFIG AF272
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9724370 7412500)
          (PT 9761870 7350000)) (WIDTH 25400)))
    (ANNOFIG AF273
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9863130 7481260)
          (PT 9844390 7475000)
          (PT 9838130 7462500)
          (PT 9838130 7443760)
          (PT 9850630 7431260)
          (PT 9875630 7418760)
          (PT 9900630 7412500)
          (PT 9913130 7400000)
          (PT 9913130 7368760)
          (PT 9900630 7356260)
          (PT 9888130 7350000)
          (PT 9863130 7350000)
          (PT 9850630 7356260)
          (PT 9838130 7368760)
          (PT 9838130 7400000)
          (PT 9850630 7412500)
          (PT 9875630 7418760)
          (PT 9900630 7431260)
          (PT 9913130 7443760)
          (PT 9913130 7462500)
          (PT 9906890 7475000)
          (PT 9888130 7481260)
          (PT 9863130 7481260)) (WIDTH 25400)))
    (ANNOFIG AF274
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8000000 1800000)
          (PT 8034730 1803039)
          (PT 8068404 1812062)
          (PT 8100000 1826795)
          (PT 8128557 1846791)
          (PT 8153209 1871443)
          (PT 8173205 1900000)
          (PT 8187938 1931596)
          (PT 8196961 1965270)
          (PT 8200000 2000000)
          (PT 8196961 2034730)
          (PT 8187938 2068404)
          (PT 8173205 2100000)
          (PT 8153209 2128557)
          (PT 8128557 2153209)
          (PT 8100000 2173205)
          (PT 8068404 2187938)
          (PT 8034730 2196961)
          (PT 8000000 2200000)) (WIDTH 30480)))
    (ANNOFIG AF275
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -991630 8321890)
          (PT -991630 8125000)) (WIDTH 25400)))
    (ANNOFIG AF276
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -869740 8321890)
          (PT -991630 8190640)) (WIDTH 25400)))
    (ANNOFIG AF277
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -954130 8228140)
          (PT -869740 8125000)) (WIDTH 25400)))
    (ANNOFIG AF278
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -717850 8321890)
          (PT -745990 8303140)
          (PT -764740 8275000)
          (PT -764740 8171890)
          (PT -745990 8143750)
          (PT -717850 8125000)
          (PT -680350 8125000)
          (PT -652240 8143750)
          (PT -633490 8171890)
          (PT -633490 8275000)
          (PT -652240 8303140)
          (PT -680350 8321890)
          (PT -717850 8321890)) (WIDTH 25400)))
    (ANNOFIG AF279
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -528490 8125000)
          (PT -528490 8321890)
          (PT -453490 8321890)
          (PT -425350 8312500)
          (PT -415990 8293750)
          (PT -415990 8246890)
          (PT -425350 8228140)
          (PT -453490 8218750)
          (PT -528490 8218750)) (WIDTH 25400)))
    (ANNOFIG AF280
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -472240 8218750)
          (PT -415990 8125000)) (WIDTH 25400)))
    (ANNOFIG AF281
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -320350 8321890)
          (PT -254710 8125000)
          (PT -189100 8321890)) (WIDTH 25400)))
    (ANNOFIG AF282
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 290 8321890)
          (PT -112210 8321890)
          (PT -112210 8125000)
          (PT 290 8125000)) (WIDTH 25400)))
    (ANNOFIG AF283
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT -112210 8228140)
          (PT -37210 8228140)) (WIDTH 25400)))
    (ANNOFIG AF284
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 105290 8321890)
          (PT 105290 8125000)) (WIDTH 25400)))
    (ANNOFIG AF285
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 105290 8125000)
          (PT 217790 8125000)) (WIDTH 25400)))
    (ANNOFIG AF286
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 474680 8125000)
          (PT 474680 8321890)
          (PT 530930 8321890)
          (PT 568430 8303140)
          (PT 587180 8275000)
          (PT 596570 8228140)
          (PT 596570 8218750)
          (PT 587180 8171890)
          (PT 568430 8143750)
          (PT 530930 8125000)
          (PT 474680 8125000)) (WIDTH 25400)))
    (ANNOFIG AF287
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 804710 8321890)
          (PT 692210 8321890)
          (PT 692210 8125000)
          (PT 804710 8125000)) (WIDTH 25400)))
    (ANNOFIG AF288
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 692210 8228140)
          (PT 767210 8228140)) (WIDTH 25400)))
    (ANNOFIG AF289
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 919100 8125000)
          (PT 919100 8321890)
          (PT 984710 8171890)
          (PT 1050350 8321890)
          (PT 1050350 8125000)) (WIDTH 25400)))
    (ANNOFIG AF290
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1211600 8321890)
          (PT 1183460 8303140)
          (PT 1164710 8275000)
          (PT 1164710 8171890)
          (PT 1183460 8143750)
          (PT 1211600 8125000)
          (PT 1249100 8125000)
          (PT 1277210 8143750)
          (PT 1295960 8171890)
          (PT 1295960 8275000)
          (PT 1277210 8303140)
          (PT 1249100 8321890)
          (PT 1211600 8321890)) (WIDTH 25400)))
    (ANNOFIG AF291
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1580960 8125000)
          (PT 1580960 8321890)
          (PT 1655960 8321890)
          (PT 1684100 8312500)
          (PT 1693460 8293750)
          (PT 1693460 8256250)
          (PT 1684100 8237500)
          (PT 1655960 8228140)
          (PT 1580960 8228140)) (WIDTH 25400)))
    (ANNOFIG AF292
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1655960 8228140)
          (PT 1684100 8218750)
          (PT 1702850 8190640)
          (PT 1702850 8162500)
          (PT 1684100 8134390)
          (PT 1655960 8125000)
          (PT 1580960 8125000)) (WIDTH 25400)))
    (ANNOFIG AF293
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 1854740 8321890)
          (PT 1826600 8303140)
          (PT 1807850 8275000)
          (PT 1807850 8171890)
          (PT 1826600 8143750)
          (PT 1854740 8125000)
          (PT 1892240 8125000)
          (PT 1920350 8143750)
          (PT 1939100 8171890)
          (PT 1939100 8275000)
          (PT 1920350 8303140)
          (PT 1892240 8321890)
          (PT 1854740 8321890)) (WIDTH 25400)))
    (ANNOFIG AF294
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2025350 8125000)
          (PT 2090990 8321890)
          (PT 2156600 8125000)) (WIDTH 25400)))
    (ANNOFIG AF295
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2044100 8190640)
          (PT 2137850 8190640)) (WIDTH 25400)))
    (ANNOFIG AF296
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2242850 8125000)
          (PT 2242850 8321890)
          (PT 2317850 8321890)
          (PT 2345990 8312500)
          (PT 2355350 8293750)
          (PT 2355350 8246890)
          (PT 2345990 8228140)
          (PT 2317850 8218750)
          (PT 2242850 8218750)) (WIDTH 25400)))
    (ANNOFIG AF297
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2299100 8218750)
          (PT 2355350 8125000)) (WIDTH 25400)))
    (ANNOFIG AF298
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 2469740 8125000)
          (PT 2469740 8321890)
          (PT 2525990 8321890)
          (PT 2563490 8303140)
          (PT 2582240 8275000)
          (PT 2591630 8228140)
          (PT 2591630 8218750)
          (PT 2582240 8171890)
          (PT 2563490 8143750)
          (PT 2525990 8125000)
          (PT 2469740 8125000)) (WIDTH 25400)))
    (ANNOFIG AF299
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 7890010 3081260)
          (PT 7890010 2981260)
          (PT 7902510 2962500)
          (PT 7921250 2950000)
          (PT 7933750 2950000)
          (PT 7952510 2962500)
          (PT 7965010 2981260)
          (PT 7965010 3081260)) (WIDTH 25400)))
    (ANNOFIG AF300
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8053750 3056260)
          (PT 8066250 3062500)
          (PT 8085010 3081260)
          (PT 8085010 2950000)) (WIDTH 25400)))
    (ANNOFIG AF301
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 10800000 1200000)
          (PT 10800000 2800000)) (WIDTH 30480)))
    (ANNOFIG AF302
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8000000 2800000)
          (PT 8000000 1200000)) (WIDTH 30480)))
    (ANNOFIG AF303
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8000000 1200000)
          (PT 8230060 1200000)) (WIDTH 30480)))
    (ANNOFIG AF304
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8645940 1200000)
          (PT 8741562 1200000)) (WIDTH 30480)))
    (ANNOFIG AF305
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9150438 1200000)
          (PT 9249562 1200000)) (WIDTH 30480)))
    (ANNOFIG AF306
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9658438 1200000)
          (PT 9757562 1200000)) (WIDTH 30480)))
    (ANNOFIG AF307
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 10166438 1200000)
          (PT 10800000 1200000)) (WIDTH 30480)))
    (ANNOFIG AF308
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8000000 2800000)
          (PT 8233562 2800000)) (WIDTH 30480)))
    (ANNOFIG AF309
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 8642438 2800000)
          (PT 8741562 2800000)) (WIDTH 30480)))
    (ANNOFIG AF310
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9150438 2800000)
          (PT 9249562 2800000)) (WIDTH 30480)))
    (ANNOFIG AF311
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 9658438 2800000)
          (PT 9757562 2800000)) (WIDTH 30480)))
    (ANNOFIG AF312
      (LAYERREF L56)
      (PATHFIGURE
        (PATH
          (PT 10166438 2800000)
          (PT 10800000 2800000)) (WIDTH 30480)))
    (ERRORLIST (HEIGHT 127000)))
  (FILEINFO
(masked)
(masked)
    (JOBDESC " ")
    (APPLICATION PCB)
(masked)
(masked)
(masked)
    (ELAPSEDTIME 20749)
(masked)
