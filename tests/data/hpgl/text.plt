IN;SP1;DI0,1;PA0,0;LBupDR1,0;SR1,2;LBrightRO90;DI;LBturnedCO this is a comment;
