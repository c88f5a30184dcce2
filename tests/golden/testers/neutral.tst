Korvel_Test_Neutral_File
ver1.0
OPEN_TEST
net=0 cap=0 <1000,500> 
net=1 cap=0 <100,300> <100,700> 
net=2 cap=0 [1500,1000] (1500,1200) 
net=3 cap=0 <1070,500> 
net=4 cap=0 <200,1300> <300,1300> <400,1300> <500,1300> <600,1300> <700,1300> 
        <800,1300> <900,1300> <1000,1300> 
END_OPEN_TEST
SHORT_TEST
net=0/3 cap=0 <1000,500> <1070,500> 
END_SHORT_TEST
