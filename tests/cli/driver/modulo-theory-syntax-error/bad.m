x > 
