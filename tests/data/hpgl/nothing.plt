no plot data here, only 12345 and ;
