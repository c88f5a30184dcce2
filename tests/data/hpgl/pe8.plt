IN;SP1;PA0,0;PEoÞ¿<¿oÞoÞ¿;PE>Å=G|Àcý;
