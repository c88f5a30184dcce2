IN;SP1;PE<=gÎgÎ_ý¿¿OÞ`ý¿¿PÞ;PU;SP0;
