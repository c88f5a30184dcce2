IN;SP1;PA0,0;PD;PR;PEoÞ¿<¿oÞoÞ¿;PE>Å=G|Àcý;
