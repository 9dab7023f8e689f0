-- Entities created by the module (the CT-e XML import); the register's own keys stay below.
CREATE SEQUENCE ZORVA_VEN.SQ_ENTIDADE START WITH 100000 INCREMENT BY 1;
